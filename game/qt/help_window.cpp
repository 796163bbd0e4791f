/*
 * Builds a two-column table above a note once, in the constructor, and replaces the contents of
 * both at every SetContent, so one window can be shown again and again.
 */
#include "game/qt/help_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rundel::qt {

HelpWindow::HelpWindow(QWidget* parent)
    : QDialog(parent), table(new QTableWidget(this)), note(new QLabel(this)) {
    setModal(false);
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({"Mouse or key", "Does"});
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setWordWrap(true);
    note->setWordWrap(true);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table);
    layout->addWidget(note);
    resize(720, 520);
}

void HelpWindow::SetContent(const std::string& title, const std::vector<HelpRow>& rows,
                            const std::string& text) {
    setWindowTitle(QString::fromStdString(title));
    // Refilling with fewer rows drops the surplus ones; the table owns the items set below and
    // deletes those they replace.
    table->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        table->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(rows[i].keys)));
        table->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(rows[i].action)));
    }
    // Column first, then rows: its width decides what is left for the stretched second column,
    // hence where that text wraps and how tall each row is.
    table->resizeColumnToContents(0);
    table->resizeRowsToContents();
    note->setText(QString::fromStdString(text));
}

}  // namespace rundel::qt
