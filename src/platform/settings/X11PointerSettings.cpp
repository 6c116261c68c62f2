/*
 * Reads and writes the X server's pointer speed and acceleration, choosing on every call between
 * libinput device properties and the core pointer control. Impl owns one Display connection,
 * opened at construction. It lists enabled XInput2 slave pointers and moves their device
 * properties as raw bytes, with helpers for single 32-bit float values. CurrentMode is worked out
 * again on each public call from whether any pointer carries "libinput Accel Speed", so Supports,
 * Read and Write each follow the devices present at that moment. Writes go to every matching
 * pointer, skip pointers already at the target, and report Written, Unchanged or Failed.
 */
#include "X11PointerSettings.h"

#include "X11ErrorTrap.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace kovrant::platform {

namespace {

// Property names are turned into atoms on each request, so a device that appears later is still
// found.
constexpr const char* kLibinputSpeed = "libinput Accel Speed";
constexpr const char* kLibinputProfile = "libinput Accel Profile Enabled";
constexpr const char* kLibinputProfilesAvailable = "libinput Accel Profiles Available";
constexpr const char* kConstantDeceleration = "Device Accel Constant Deceleration";

// Index of each profile in the libinput profile properties.
constexpr size_t kAdaptive = 0;
// ProfilePointers keeps only pointers whose enabled property has more than kFlat items, so both
// indices can be read on every pointer it returns.
constexpr size_t kFlat = 1;

// A device property as XIGetProperty gave it: its type atom, the item size in bits, the raw bytes
// and the item count, in the shape Set sends back.
struct Property {
    Atom type = None;
    int format = 0;
    std::vector<uint8_t> bytes; // items packed in format / 8 bytes each
    // Items, not bytes: a format of 32 with count 1 holds 4 bytes.
    size_t count = 0;
};

} // namespace

// When XOpenDisplay fails, display stays null; the public methods reach the helpers below only
// after CurrentMode has found display non-null.
struct X11PointerSettings::Impl {
    Display* display = nullptr;
    // True only when the server has XInputExtension and accepts XI 2.0; otherwise SlavePointers is
    // empty and the mode falls back to Legacy.
    bool xinput2 = false;
    // Interned with False so the atom always exists; GetFloat rejects any property of another
    // type.
    Atom floatAtom = None;

    explicit Impl(const QString& name) {
        const QByteArray local = name.toLocal8Bit();
        // An empty name passes nullptr, so Xlib falls back to $DISPLAY; local keeps the bytes
        // alive for the call.
        display = XOpenDisplay(name.isEmpty() ? nullptr : local.constData());
        if (!display)
            return;
        int opcode = 0, event = 0, error = 0;
        if (XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) {
            // The client's version goes in and the server's comes back; Success means XI2 requests
            // can be used.
            int major = 2, minor = 0;
            xinput2 = XIQueryVersion(display, &major, &minor) == Success;
        }
        floatAtom = XInternAtom(display, "FLOAT", False);
    }
    ~Impl() {
        if (display)
            XCloseDisplay(display);
    }

    // With only_if_exists set, a name no client has interned gives None, which Get treats as a
    // property that no device has, and no new atom is created.
    Atom AtomOf(const char* name) const { return XInternAtom(display, name, True); }

    // Only enabled physical (slave) pointers, in the server's order; Read takes the first one as
    // the value for all of them.
    std::vector<int> SlavePointers() const {
        std::vector<int> ids;
        if (!xinput2)
            return ids;
        int count = 0;
        XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
        for (int i = 0; i < count; ++i)
            if (devices[i].use == XISlavePointer && devices[i].enabled)
                ids.push_back(devices[i].deviceid);
        XIFreeDeviceInfo(devices);
        return ids;
    }

    // Reads from offset 0 and at most 64 four-byte units; anything beyond that is not fetched.
    // Returns nullopt when the atom, the property or the request is missing or fails.
    std::optional<Property> Get(int device, const char* name) const {
        const Atom atom = AtomOf(name);
        if (atom == None)
            return std::nullopt;
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // An X error raised by the request, such as a device id that is no longer valid, shows up
        // as trap.Failed() rather than as a value.
        X11ErrorTrap trap(display);
        if (XIGetProperty(display, device, atom, 0, 64, False, AnyPropertyType, &type, &format,
                          &items, &after, &data) != Success ||
            type == None || trap.Failed()) {
            if (data)
                XFree(data);
            return std::nullopt;
        }
        Property property{type, format, {}, items};
        // Byte length is items times bytes per item: 4 items of format 8 give 4 bytes, and 1 item
        // of format 32 also gives 4.
        property.bytes.assign(data, data + items * size_t(format / 8));
        XFree(data);
        return property;
    }

    // Interns the name with False so the atom exists, then replaces the whole value; true means
    // the trap caught no X error.
    bool Set(int device, const char* name, const Property& property) const {
        const Atom atom = XInternAtom(display, name, False);
        X11ErrorTrap trap(display);
        XIChangeProperty(display, device, atom, property.type, property.format, XIPropModeReplace,
                         const_cast<unsigned char*>(property.bytes.data()), int(property.count));
        return !trap.Failed();
    }

    // Accepts only type FLOAT, 32-bit items and at least one item, and copies the first item's 4
    // bytes.
    std::optional<float> GetFloat(int device, const char* name) const {
        const auto property = Get(device, name);
        if (!property || property->type != floatAtom || property->format != 32 ||
            property->count < 1)
            return std::nullopt;
        float value = 0;
        std::memcpy(&value, property->bytes.data(), sizeof value);
        return value;
    }

    bool SetFloat(int device, const char* name, float value) const {
        // One 4-byte item of type FLOAT in format 32, which is the shape GetFloat accepts.
        Property property{floatAtom, 32, std::vector<uint8_t>(4), 1};
        std::memcpy(property.bytes.data(), &value, sizeof value);
        return Set(device, name, property);
    }

    // Pointers carrying the property, with its value.
    std::vector<std::pair<int, float>> FloatPointers(const char* name) const {
        std::vector<std::pair<int, float>> found;
        // Pointers that lack the property, or carry it in another type, are left out, so an empty
        // result means no pointer has it as a float.
        for (int device : SlavePointers())
            if (const auto value = GetFloat(device, name))
                found.emplace_back(device, *value);
        return found;
    }

    // enabled is the fetched profile property, with one byte flag per profile; available has the
    // same length and marks the profiles the pointer offers.
    struct ProfileDevice {
        int device;
        Property enabled;
        std::vector<uint8_t> available;
    };
    std::vector<ProfileDevice> ProfilePointers() const {
        std::vector<ProfileDevice> found;
        for (int device : SlavePointers()) {
            auto enabled = Get(device, kLibinputProfile);
            if (!enabled || enabled->format != 8 || enabled->count <= kFlat)
                continue;
            const auto available = Get(device, kLibinputProfilesAvailable);
            // Without an Available property every profile counts as offered. With one, positions
            // it lacks count as 0: enabled has 3 items and Available has {1,1} gives {1,1,0}.
            std::vector<uint8_t> offered(enabled->count, 1);
            if (available && available->format == 8)
                for (size_t i = 0; i < offered.size(); ++i)
                    offered[i] = i < available->count ? available->bytes[i] : 0;
            found.push_back({device, std::move(*enabled), std::move(offered)});
        }
        return found;
    }

    // Libinput when any pointer carries the speed float; otherwise Legacy, even when no pointer is
    // listed at all.
    Mode CurrentMode() const {
        if (!display)
            return Mode::Unavailable;
        return FloatPointers(kLibinputSpeed).empty() ? Mode::Legacy : Mode::Libinput;
    }
};

// The connection is opened here; if that fails, Connected is false and every mode query answers
// Unavailable.
X11PointerSettings::X11PointerSettings(const QString& displayName)
    : impl_(std::make_unique<Impl>(displayName)) {}

X11PointerSettings::~X11PointerSettings() = default;

bool X11PointerSettings::Connected() const {
    return impl_->display != nullptr;
}

X11PointerSettings::Mode X11PointerSettings::CurrentMode() const {
    return impl_->CurrentMode();
}

QString X11PointerSettings::Name() const {
    // Asks the server each time, so the name follows devices being plugged in or removed.
    switch (CurrentMode()) {
    case Mode::Libinput:
        return QStringLiteral("X server (libinput)");
    case Mode::Legacy:
        return QStringLiteral("X server");
    case Mode::Unavailable:
        break;
    }
    return QStringLiteral("X server (not reachable)");
}

// In Libinput mode, acceleration needs some pointer that offers both adaptive and flat. In Legacy
// mode, speed needs some pointer with a float constant deceleration, while acceleration always
// goes through the core control.
bool X11PointerSettings::Supports(PointerSetting setting) const {
    switch (CurrentMode()) {
    case Mode::Libinput:
        if (setting == PointerSetting::PointerSpeed)
            return true;
        if (setting == PointerSetting::Acceleration) {
            for (const auto& pointer : impl_->ProfilePointers())
                if (pointer.available[kAdaptive] && pointer.available[kFlat])
                    return true;
        }
        return false;
    case Mode::Legacy:
        if (setting == PointerSetting::Acceleration)
            return true;
        if (setting == PointerSetting::PointerSpeed)
            return !impl_->FloatPointers(kConstantDeceleration).empty();
        return false;
    case Mode::Unavailable:
        break;
    }
    return false;
}

std::optional<int> X11PointerSettings::Read(PointerSetting setting) {
    const Mode mode = CurrentMode();
    if (mode == Mode::Libinput) {
        if (setting == PointerSetting::PointerSpeed)
            return PointerSpeedFromUnit(impl_->FloatPointers(kLibinputSpeed).front().second);
        if (setting == PointerSetting::Acceleration) {
            const auto pointers = impl_->ProfilePointers();
            if (pointers.empty())
                return std::nullopt;
            // Flat flag set reads as 0; adaptive or a custom profile reads as 1.
            return pointers.front().enabled.bytes[kFlat] ? 0 : 1;
        }
    } else if (mode == Mode::Legacy) {
        if (setting == PointerSetting::Acceleration) {
            int numerator = 0, denominator = 0, threshold = 0;
            XGetPointerControl(impl_->display, &numerator, &denominator, &threshold);
            // Accelerated only when the ratio is above 1: 2/1 reads 1, while 1/1 or a zero
            // denominator reads 0.
            return denominator > 0 && numerator > denominator ? 1 : 0;
        }
        if (setting == PointerSetting::PointerSpeed) {
            const auto pointers = impl_->FloatPointers(kConstantDeceleration);
            // !(x > 0) rejects zero, negative values and NaN before the division below.
            if (pointers.empty() || !(pointers.front().second > 0))
                return std::nullopt;
            // Speed is the inverse of deceleration: a deceleration of 0.5 gives twice
            // kPointerSpeedNeutral, which is then rounded and clamped to the allowed range.
            return std::clamp(int(std::lround(kPointerSpeedNeutral / pointers.front().second)),
                              kPointerSpeedMin, kPointerSpeedMax);
        }
    }
    return std::nullopt;
}

// Written if any device changed and none failed, Unchanged if all were already at the target,
// Failed if any change failed or the mode has no way to set this setting.
SystemSettings::Update X11PointerSettings::Write(PointerSetting setting, int value) {
    const Mode mode = CurrentMode();
    bool written = false;
    bool failed = false;
    // written and failed add up over all devices, so one failing device makes the whole Write fail
    // even when others changed. Values within 1e-5 of the target are left alone.
    auto putFloats = [&](const char* name, float target) {
        for (const auto& [device, current] : impl_->FloatPointers(name)) {
            if (std::abs(current - target) < 1e-5f)
                continue;
            if (impl_->SetFloat(device, name, target))
                written = true;
            else
                failed = true;
        }
    };

    if (mode == Mode::Libinput && setting == PointerSetting::PointerSpeed) {
        putFloats(kLibinputSpeed, float(PointerSpeedToUnit(value)));
    } else if (mode == Mode::Libinput && setting == PointerSetting::Acceleration) {
        // A nonzero value asks for adaptive and zero for flat.
        const size_t wanted = value != 0 ? kAdaptive : kFlat;
        bool any = false;
        for (auto& pointer : impl_->ProfilePointers()) {
            if (!pointer.available[wanted])
                continue; // this pointer cannot take it; others may
            any = true;
            // ProfilePointers keeps only pointers listing at least adaptive and flat.
            std::vector<uint8_t> profile(std::max(pointer.enabled.bytes.size(), kFlat + 1), 0);
            // Only the wanted flag is set and any other flag, custom included, is cleared: {1,0,0}
            // with flat wanted becomes {0,1,0}.
            profile[wanted] = 1;
            // Already on the wanted side (a custom profile counts as accelerated).
            const bool flatNow = pointer.enabled.bytes[kFlat] != 0;
            if (flatNow == (wanted == kFlat))
                continue;
            // Keeps the fetched type, format and count; only the flag bytes change.
            pointer.enabled.bytes = profile;
            if (impl_->Set(pointer.device, kLibinputProfile, pointer.enabled))
                written = true;
            else
                failed = true;
        }
        // No pointer offers the wanted profile, so nothing could take it.
        if (!any)
            return Update::Failed;
    } else if (mode == Mode::Legacy && setting == PointerSetting::Acceleration) {
        int numerator = 0, denominator = 0, threshold = 0;
        XGetPointerControl(impl_->display, &numerator, &denominator, &threshold);
        // Same rule as Read, so an unchanged state costs no request.
        const bool accelerated = denominator > 0 && numerator > denominator;
        if (accelerated != (value != 0)) {
            X11ErrorTrap trap(impl_->display);
            // -1 restores the server's own acceleration; 1/1 moves the pointer as the mouse.
            if (value != 0)
                XChangePointerControl(impl_->display, True, False, -1, -1, 0);
            else
                XChangePointerControl(impl_->display, True, False, 1, 1, 0);
            // The trap decides success; written is set only when no error was caught.
            failed = trap.Failed();
            written = !failed;
            // Read queries the core control again; any answer other than 1 means -1 restored a
            // ratio of 1/1 or less.
            if (written && value != 0 && Read(setting) != 1) {
                // A server whose own default is unaccelerated gets the usual 2/1.
                XChangePointerControl(impl_->display, True, False, 2, 1, 0);
                // The result of the second change decides failed; written stays true from the
                // first change.
                failed = trap.Failed();
            }
        }
    } else if (mode == Mode::Legacy && setting == PointerSetting::PointerSpeed) {
        // With no pointer carrying the property there is nothing to set, which is Failed rather
        // than Unchanged.
        if (impl_->FloatPointers(kConstantDeceleration).empty())
            return Update::Failed;
        // The inverse of Read: a value of twice kPointerSpeedNeutral gives a deceleration of 0.5.
        putFloats(kConstantDeceleration, float(kPointerSpeedNeutral) / float(value));
    } else {
        return Update::Failed;
    }
    // Any failure outranks the devices that were written.
    if (failed)
        return Update::Failed;
    // Sends any requests still in Xlib's buffer before reporting Written.
    if (written)
        XFlush(impl_->display);
    return written ? Update::Written : Update::Unchanged;
}

} // namespace kovrant::platform
