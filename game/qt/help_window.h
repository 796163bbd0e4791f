#pragma once
// The help window: a table of every mouse action and key, and a note on where canvases are kept.
// It does not block the game, so the player can keep it open beside the canvas.

#include <QDialog>
#include <string>
#include <vector>

#include "game/help_text.h"

class QLabel;
class QTableWidget;

namespace rundel::qt {

class HelpWindow : public QDialog {
  public:
    explicit HelpWindow(QWidget* parent);

    /// Fills the table and the note.
    void SetContent(const std::string& title, const std::vector<HelpRow>& rows, const std::string& note);

    /// The table (two columns: what the player does, what it does) and the note, for tests.
    QTableWidget* Table() const { return table; }
    QLabel* Note() const { return note; }

  private:
    QTableWidget* table;
    QLabel* note;
};

}  // namespace rundel::qt
