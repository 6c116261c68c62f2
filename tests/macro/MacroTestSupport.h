#pragma once

#include "macro/MacroStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace kovrant::macro::test {

inline FunctionRecord macroFunction(std::initializer_list<ActionItem> items) {
    FunctionRecord function = AssignmentRecord::newMacro().function();
    function.setItems(std::vector<ActionItem>(items));
    return function;
}

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), data.size());
}

// A store in a fresh folder; its file lives in a "config" folder not yet created.
class StoreTest : public ::testing::Test {
protected:
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    // Adds named macros with distinct items and writes the file.
    void fill(std::initializer_list<std::u16string> names) {
        for (const std::u16string& name : names) {
            const int index =
                store_.AddCopy(name, macroFunction({keyPress(uint16_t(0x04 + store_.count()))}));
            ASSERT_NE(index, -1);
        }
        ASSERT_TRUE(store_.Save());
    }

    QTemporaryDir dir_;
    MacroStore store_{dir_.filePath(QStringLiteral("config/macro.zel"))};
};

} // namespace kovrant::macro::test
