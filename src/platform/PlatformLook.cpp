#include "platform/PlatformLook.h"

#include <mutex>

// Generated with the module; the module has no plugin that would call it.
void qml_register_types_Quendra_Platform();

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
    std::call_once(registered, [] { qml_register_types_Quendra_Platform(); });
}
