/*
 * Keeps the upload-consent answer in Storage and combines it with the remote configuration; a
 * stored value that is missing or unreadable counts as no consent.
 */
#include "generation/UploadConsent.h"

#include "services/RemoteService.h"
#include "services/Storage.h"

namespace UploadConsent
{

bool isStored()
{
    return Storage::shared()->storedValue<bool>(StorageKey::isUserConfirmUploading).value_or(false);
}

void store()
{
    Storage::shared()->storeValue(true, StorageKey::isUserConfirmUploading);
}

bool isUploadAllowed(bool confirmed)
{
    const std::optional<RemoteConfig> config = RemoteService::shared()->remoteAppConfig();
    // Rating mode allows the upload even without confirmation; with no remote config, only
    // `confirmed` decides.
    return (config && config->isRatingMode()) || confirmed;
}

} // namespace UploadConsent
