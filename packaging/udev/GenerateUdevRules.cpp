// Writes the udev rules that give the logged-in user access to every supported
// device, from the same identity table the program matches devices with.
#include "device/DeviceIdentities.h"

#include <cstdio>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " OUTPUT\n";
        return 2;
    }
    std::ofstream out(argv[1]);
    out << "# Kovrant: access for the logged-in user to the Vyr devices it configures.\n"
           "# Generated at build time from the supported-device table; do not edit.\n"
           "# Sorted before 73-seat-late.rules, which turns the uaccess tag into an ACL.\n";
    char line[256];
    for (const kovrant::UsbIdentity& id : kovrant::supportedIdentities()) {
        std::snprintf(line, sizeof line,
                      "\n# %s\nSUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"%04x\", "
                      "ATTRS{idProduct}==\"%04x\", TAG+=\"uaccess\"\n",
                      id.model, id.vendorId, id.productId);
        out << line;
        if (id.usbNodeAccess) {
            std::snprintf(line, sizeof line,
                          "SUBSYSTEM==\"usb\", ENV{DEVTYPE}==\"usb_device\", ATTR{idVendor}==\"%04x\", "
                          "ATTR{idProduct}==\"%04x\", TAG+=\"uaccess\"\n",
                          id.vendorId, id.productId);
            out << line;
        }
    }
    out.close();
    return out ? 0 : 1;
}
