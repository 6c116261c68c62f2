#pragma once

#include <glib-object.h>

#include <memory>

namespace kovrant::test {

struct GLibDeleter {
    void operator()(GObject* object) const { g_object_unref(object); }
    void operator()(gchar* text) const { g_free(text); }
    void operator()(GError* error) const { g_error_free(error); }
};

// GObject types of libumockdev derive from GObject by their first member.
template <typename T>
struct GObjectDeleter {
    void operator()(T* object) const { g_object_unref(object); }
};

template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;
using GCharPtr = std::unique_ptr<gchar, GLibDeleter>;
using GErrorPtr = std::unique_ptr<GError, GLibDeleter>;

} // namespace kovrant::test
