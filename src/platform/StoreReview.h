#pragma once

#include "platform/RecordedCalls.h"

// The system's request for a store review. The desktop build has no store to rate it in, so
// the request is recorded and logged; the system would decide whether to show a prompt anyway.
class StoreReview
{
public:
    static StoreReview& shared();

    void requestReview();

    RecordedCalls& recorded() { return m_recorded; }

private:
    StoreReview();

    RecordedCalls m_recorded;
};
