#include "platform/PlatformLook.h"

#include <QQmlEngine>

#include <mutex>

namespace
{

PlatformLook& currentLook()
{
    static PlatformLook look;
    return look;
}

} // namespace

void setPlatformLook(const PlatformLook& look)
{
    currentLook() = look;
}

const PlatformLook& platformLook()
{
    return currentLook();
}

void registerPlatformLook()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        qmlRegisterSingletonType<PlatformLookObject>("Quendra.PlatformLook", 1, 0, "PlatformLook",
            [](QQmlEngine*, QJSEngine*) -> QObject* { return new PlatformLookObject; });
    });
}
