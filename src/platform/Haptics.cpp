/*
 * Records each haptic impact through a recorder bound to the haptics log category, with a short
 * key and a readable message, on one shared instance made on first use.
 */
#include "platform/Haptics.h"

#include "models/SharedSlot.h"
#include "platform/PlatformLogging.h"

namespace
{

QString name(Haptics::Impact style)
{
    switch (style) {
    case Haptics::Impact::light:
        return QStringLiteral("light");
    case Haptics::Impact::medium:
        return QStringLiteral("medium");
    case Haptics::Impact::heavy:
        return QStringLiteral("heavy");
    }
    // Every enumerator returns above, so this is reached only with a value outside the enum.
    Q_UNREACHABLE();
}

SharedSlot<Haptics>& sharedSlot()
{
    static SharedSlot<Haptics> slot([] { return std::make_shared<Haptics>(); });
    return slot;
}

} // namespace

Haptics::Haptics()
    : m_recorded(lcHaptics())
{
}

std::shared_ptr<Haptics> Haptics::shared()
{
    return sharedSlot().get();
}

void Haptics::impactOccurred(Impact style)
{
    m_recorded.record(QStringLiteral("impact ") + name(style), QStringLiteral("Haptic impact: ") + name(style));
}
