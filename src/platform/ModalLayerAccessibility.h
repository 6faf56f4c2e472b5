#pragma once

// While a modal layer is up (an item on the window's content marked with the property
// `modalLayer`, such as a presented sheet or the processing screen), screen readers find only
// that layer and what lies above it, as they would on the phone: nothing under it can be
// reached. Call before the first window shows.
void installModalLayerAccessibility();
