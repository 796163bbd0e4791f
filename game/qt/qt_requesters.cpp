/*
 * Answers the game's questions about files, colours and decisions with modal Qt dialogs, so a
 * request returns only once the player has dealt with it. The callbacks given at construction are
 * called again for every dialog, which thus gets the window and caption of that moment. File
 * requests translate the game's filter notation for Qt, and saving also draws its default suffix
 * from it. Backing out has its own result: an empty path, 0 for a colour or a replacement,
 * ANSWER_CANCEL for unsaved changes.
 */
#include "game/qt/qt_requesters.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <algorithm>

namespace rundel::qt {

QString QtFileFilter(const std::string& filter) {
    QStringList groups;
    for (const QString& group : QString::fromStdString(filter).split(';', Qt::SkipEmptyParts)) {
        const qsizetype colon = group.indexOf(':');
        const QString description = colon < 0 ? group : group.left(colon);
        QStringList patterns;
        // A group without a colon takes any file: "Anything" becomes "Anything (*)". The bare "*"
        // gets no "*." in front, since "*.*" asks for a dot in the name.
        for (const QString& ext :
             (colon < 0 ? QString("*") : group.mid(colon + 1)).split(',', Qt::SkipEmptyParts))
            patterns << (ext.trimmed() == "*" ? QString("*") : "*." + ext.trimmed());
        groups << description.trimmed() + " (" + patterns.join(' ') + ")";
    }
    return groups.join(";;");
}

std::string FirstExtension(const std::string& filter) {
    const size_t colon = filter.find(':');
    if (colon == std::string::npos) return "";
    const size_t end = filter.find_first_of(",;", colon + 1);
    // For "Canvas:rdc;Images:png,jpg" the colon is at 6 and the end at 10, so 10 - 6 - 1 = 3
    // characters are taken: "rdc".
    const std::string ext = filter.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1);
    return ext == "*" ? "" : ext;
}

QtRequesters::QtRequesters(std::function<QWidget*()> parent, std::function<std::string()> caption)
    : parent(std::move(parent)), caption(std::move(caption)) {}

std::string QtRequesters::RequestOpenFile(const std::string& title, const std::string& filter,
                                          const std::string& initialPath) {
    return QFileDialog::getOpenFileName(parent(), QString::fromStdString(title),
                                        QString::fromStdString(initialPath), QtFileFilter(filter))
        .toStdString();
}

std::string QtRequesters::RequestSaveFile(const std::string& title, const std::string& filter,
                                          const std::string& initialPath) {
    QFileDialog dialog(parent(), QString::fromStdString(title), QString::fromStdString(initialPath),
                       QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog adds the extension itself, before it asks whether to replace an existing file,
    // so the question is asked of the name it returns.
    dialog.setDefaultSuffix(QString::fromStdString(FirstExtension(filter)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
    return dialog.selectedFiles().first().toStdString();
}

int QtRequesters::RequestColor(int32_t& red, int32_t& green, int32_t& blue) {
    // QColor turns invalid when a component is outside 0 to 255, so 300 is passed as 255.
    const QColor initial(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
    const QColor chosen = QColorDialog::getColor(initial, parent());
    // An invalid colour means the dialog was cancelled; the caller's three values are then still
    // untouched.
    if (!chosen.isValid()) return 0;
    red = chosen.red();
    green = chosen.green();
    blue = chosen.blue();
    return 1;
}

void QtRequesters::Notify(const std::string& text) {
    QMessageBox::information(parent(), QString::fromStdString(caption()), QString::fromStdString(text));
}

int32_t QtRequesters::AskReplace(const std::string& file) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(caption()),
                    QString::fromStdString("Replace " + file + "?"), QMessageBox::Yes | QMessageBox::No, parent());
    box.setTextFormat(Qt::PlainText);
    // Both Enter and Escape lead to No, so a file is replaced only on a deliberate Yes.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? 1 : 0;
}

int32_t QtRequesters::AskSaveChanges(const std::string& name) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(caption()),
                    QString::fromStdString("Save changes to " + name + "?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent());
    box.setTextFormat(Qt::PlainText);  // a canvas name is never markup
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Save:
            return ANSWER_SAVE;
        case QMessageBox::Discard:
            return ANSWER_DISCARD;
        // Escape and closing the box arrive here too, as Cancel is the escape button.
        default:
            return ANSWER_CANCEL;
    }
}

}  // namespace rundel::qt
