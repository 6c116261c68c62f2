#pragma once

#include "device/LightSyncRecord.h"
#include "platform/storage/StoredFileProblem.h"

#include <QString>

namespace kovrant {

// The saved light-sync record ("lightSyncData.bin") and the working copy the light-sync
// page edits.
class LightSyncStore {
public:
    explicit LightSyncStore(QString filePath);

    // Reads the file; a missing one is replaced by the defaults, and so is a short, long or
    // damaged one once it is set aside, which onFileProblem hears of (as of a file that
    // cannot be read, which stays). The working copy then equals the saved record.
    void LoadLightSync();
    // Writes the saved record; a failure is ignored, as the file is only a convenience. A
    // file the last load could not read, and left alone, is not written over.
    bool SaveLightSync() const;
    // The saved record becomes the defaults (the file is not written).
    void ResetLightSync();

    const LightSyncRecord& saved() const { return saved_; }
    LightSyncRecord& working() { return working_; }
    const LightSyncRecord& working() const { return working_; }
    void setSaved(const LightSyncRecord& record) { saved_ = record; }

    storage::StoredFileReport onFileProblem;

private:
    QString path_;
    LightSyncRecord saved_;
    LightSyncRecord working_;
    // The last load could not read the file and left it alone: no save goes over it.
    bool fileLeftAlone_ = false;
};

} // namespace kovrant
