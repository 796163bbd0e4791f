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
        for (const QString& ext :
             (colon < 0 ? QString("*") : group.mid(colon + 1)).split(',', Qt::SkipEmptyParts))
            patterns << (ext.trimmed() == "*" ? QString("*") : "*." + ext.trimmed());
        groups << description.trimmed() + " (" + patterns.join(' ') + ")";
    }
    return groups.join(";;");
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
    return QFileDialog::getSaveFileName(parent(), QString::fromStdString(title),
                                        QString::fromStdString(initialPath), QtFileFilter(filter))
        .toStdString();
}

int QtRequesters::RequestColor(int32_t& red, int32_t& green, int32_t& blue) {
    const QColor initial(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
    const QColor chosen = QColorDialog::getColor(initial, parent());
    if (!chosen.isValid()) return 0;
    red = chosen.red();
    green = chosen.green();
    blue = chosen.blue();
    return 1;
}

void QtRequesters::Notify(const std::string& text) {
    QMessageBox::information(parent(), QString::fromStdString(caption()), QString::fromStdString(text));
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
        default:
            return ANSWER_CANCEL;
    }
}

}  // namespace rundel::qt
