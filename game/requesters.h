#pragma once
// The modal requesters the game shows: file choosers, the colour chooser and message boxes. They
// sit behind this interface so that the toolkit shell can show real dialogs and tests can answer
// them without a person.

#include <cstdint>
#include <string>

namespace rundel {

/// The answers to "Save changes to NAME?".
enum SaveChangesAnswer : int32_t {
    ANSWER_SAVE = 0,     ///< save the canvas, then go on
    ANSWER_DISCARD = 1,  ///< go on without saving
    ANSWER_CANCEL = 2,   ///< do not go on; nothing changes
};

class TRequesters {
  public:
    virtual ~TRequesters() = default;

    /// Asks for an existing file to open. filter is "Description:ext" (groups separated by ";",
    /// extensions by ","); initialPath is a folder or a file. Returns the chosen path, "" when
    /// cancelled.
    virtual std::string RequestOpenFile(const std::string& title, const std::string& filter,
                                        const std::string& initialPath) = 0;
    /// Asks for a path to save to, as RequestOpenFile; the file need not exist. A name typed
    /// without extension gets the filter's first one before the requester checks it, so that the
    /// requester's own question about replacing a file is asked of the name really returned.
    virtual std::string RequestSaveFile(const std::string& title, const std::string& filter,
                                        const std::string& initialPath) = 0;
    /// Asks for a colour starting from red, green, blue (0..255 each). Returns 1 and stores the
    /// choice there when confirmed, 0 and leaves them alone when cancelled.
    virtual int RequestColor(int32_t& red, int32_t& green, int32_t& blue) = 0;
    /// Shows a message and waits until it is acknowledged; the caption is the application title.
    virtual void Notify(const std::string& text) = 0;
    /// Asks "Save changes to NAME?" with Save, Discard and Cancel; closing the question is Cancel.
    /// Returns a SaveChangesAnswer.
    virtual int32_t AskSaveChanges(const std::string& name) = 0;
    /// Asks "Replace FILE?" (a file name with its extension) with Yes and No; closing the question
    /// is No. Returns 1 for Yes.
    virtual int32_t AskReplace(const std::string& file) = 0;
};

}  // namespace rundel
