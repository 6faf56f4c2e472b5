#include "platform/Haptics.h"

Q_LOGGING_CATEGORY(lcHaptics, "quendra.haptics")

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
    Q_UNREACHABLE();
}

} // namespace

Haptics::Haptics()
    : m_recorded(lcHaptics())
{
}

Haptics& Haptics::shared()
{
    static Haptics instance;
    return instance;
}

void Haptics::impactOccurred(Impact style)
{
    m_recorded.record(QStringLiteral("impact ") + name(style), QStringLiteral("Haptic impact: ") + name(style));
}
