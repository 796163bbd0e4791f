#pragma once
// The requesters as Qt's modal dialogs.

#include <QString>
#include <functional>
#include <string>

#include "game/requesters.h"

class QWidget;

namespace rundel::qt {

/// Turns a filter like "Canvas:rdc;Images:png,jpg" into Qt's "Canvas (*.rdc);;Images (*.png *.jpg)".
QString QtFileFilter(const std::string& filter);

/// The first extension a filter names ("rdc" for "Canvas:rdc"), "" for none or "*".
std::string FirstExtension(const std::string& filter);

class QtRequesters : public TRequesters {
  public:
    /// parent gives the window the dialogs belong to (may be null), caption the message-box title.
    QtRequesters(std::function<QWidget*()> parent, std::function<std::string()> caption);

    std::string RequestOpenFile(const std::string& title, const std::string& filter,
                                const std::string& initialPath) override;
    std::string RequestSaveFile(const std::string& title, const std::string& filter,
                                const std::string& initialPath) override;
    int RequestColor(int32_t& red, int32_t& green, int32_t& blue) override;
    void Notify(const std::string& text) override;
    int32_t AskSaveChanges(const std::string& name) override;
    int32_t AskReplace(const std::string& file) override;

  private:
    std::function<QWidget*()> parent;
    std::function<std::string()> caption;
};

}  // namespace rundel::qt
