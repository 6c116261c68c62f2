#pragma once

#include <QString>

#include <functional>
#include <mutex>

namespace kovrant::sim {
class SimDevice;
}

namespace kovrant::platform {

// An emulator's memory kept across program runs in "<folder>/<MODEL>.bin": the image the
// firmware gives, behind a header naming the model, the image size and its CRC-32, so a
// file of another model, of another size or damaged is refused instead of run. The file
// is always written whole (a temporary file renamed over it), never left half-written.
class SimMemoryFile {
public:
    // Receives one line for each file refused or not saved.
    using Report = std::function<void(const QString&)>;

    // Loads the file into the emulator when there is one, then writes it after every host
    // request that changes the memory. A file the emulator cannot take is reported and the
    // emulator starts from its factory memory; its next change replaces the file.
    SimMemoryFile(sim::SimDevice& device, const QString& folder, Report report);
    ~SimMemoryFile();
    SimMemoryFile(const SimMemoryFile&) = delete;
    SimMemoryFile& operator=(const SimMemoryFile&) = delete;

    const QString& path() const { return path_; }

private:
    void load();
    void save();
    QString model() const;

    sim::SimDevice& device_;
    const QString path_;
    const Report report_;
    std::mutex saving_;
    bool failing_ = false; // the last save failed: said once, until one succeeds
};

} // namespace kovrant::platform
