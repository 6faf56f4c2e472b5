#pragma once

// The user's consent to send photos to the backend for a generation.
namespace UploadConsent
{

// The consent alert's stored answer: true once "Allow" was tapped.
bool isStored();
// Remembers the "Allow" for good.
void store();
// Rating builds upload without asking; elsewhere a screen's copy of the stored answer decides.
bool isUploadAllowed(bool confirmed);

} // namespace UploadConsent
