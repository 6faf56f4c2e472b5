#pragma once

// Whether a D-Bus session bus is there to use: an address in the environment, or the user's bus
// socket in the runtime folder (where D-Bus looks when no address is given).
bool sessionBusAvailable();

// Without a session bus, every D-Bus client in the process (ours, Qt's accessibility bridge,
// the keyring library) would autolaunch a bus daemon that outlives the application. Call before
// anything touches D-Bus: without a bus it points them at an address that refuses at once, so
// they go without.
void useSessionBusOnlyWhenThere();
