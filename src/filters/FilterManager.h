#pragma once

// Holds nothing yet: the place for filter bookkeeping shared between screens.
class FilterManager
{
};
