#pragma once

#include <QImage>
#include <QMap>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

// A generated skin definition read the way the engine reads it: sections and keys without
// regard to case, "BUTTONPOS" lines in file order.
struct SkinLine {
    QString name;
    QString option;
    QRect rect;
    QRect textRect; // the sub-rectangle form, else the rectangle
};

class SkinFile {
public:
    static std::optional<SkinFile> load(const QString& skinsFolder, const QString& definition);

    // The image a "SCREEN" key names, or a null image.
    QImage image(const QString& key) const;
    bool hasKey(const QString& key) const { return screen_.contains(key.toLower()); }
    const SkinLine* find(const QString& name) const;
    const std::vector<SkinLine>& lines() const { return lines_; }

private:
    QString folder_;
    QMap<QString, QString> screen_;
    std::vector<SkinLine> lines_;
};
