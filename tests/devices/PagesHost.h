#pragma once

#include "ProtocolRig.h"
#include "platform/hid/simulated/SimulatedHidBackend.h"

#include <QAction>
#include <QMenu>

#include <memory>

namespace kovrant::test {

// The program around a device object whose pages run in the shell: the simulated bus and
// the shell's page services.
class PagesHost : public ProtocolHost {
public:
    PagesHost()
        : ProtocolHost(std::make_unique<platform::SimulatedHidBackend>()) {}
    DevicePageHost* pageHost() override { return page; }
    DevicePageHost* page = nullptr;
};

// The entry of a menu, or of one of its submenus, by its object name.
inline QAction* findAction(const QMenu* menu, const QString& name) {
    for (QAction* action : menu->actions()) {
        if (action->objectName() == name)
            return action;
        if (action->menu())
            if (QAction* found = findAction(action->menu(), name))
                return found;
    }
    return nullptr;
}

} // namespace kovrant::test
