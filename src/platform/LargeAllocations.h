#pragma once

// Gives every allocation of a quarter megabyte or more (decoded photos, scaled pictures, upload
// encodings) a mapping of its own, which goes back to the system when it is freed. Call first
// thing in the process.
void returnLargeAllocationsToTheSystem();
