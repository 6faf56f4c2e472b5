#pragma once

#include "platform/RecordedCalls.h"

// Impact feedback of the phone's taptic engine. A desktop has none, so each impact is
// recorded and logged.
class Haptics
{
public:
    enum class Impact { light, medium, heavy };

    static Haptics& shared();

    void impactOccurred(Impact style);

    RecordedCalls& recorded() { return m_recorded; }

private:
    Haptics();

    RecordedCalls m_recorded;
};
