#pragma once

#include "HidBackend.h"
#include "HidDevice.h"
#include "HidNodeReader.h"

#include <memory>
#include <vector>

namespace kovrant::platform {

// The controller's record of one device node: the interfaces it yields, its handle
// (opened on first need) and its reader thread (running while an interface is lent out).
struct HidNodeConnection {
    HidNodeConnection(HidBackend& backend, HidNodeInfo info);
    ~HidNodeConnection();

    bool ensureOpen();
    void close();
    bool anyCheckedOut() const;

    HidBackend& backend;
    HidNodeInfo info;
    bool pluggedIn = true;
    bool usesReportIds = false;
    QString lastError;
    bool lastAnswerShort = false;
    // What was odd or broken in the report descriptor; empty for a well-made one.
    QString descriptorWarning;
    std::vector<std::unique_ptr<HidDevice>> interfaces;
    std::unique_ptr<HidNode> handle;
    std::unique_ptr<HidNodeReader> reader;
};

} // namespace kovrant::platform
