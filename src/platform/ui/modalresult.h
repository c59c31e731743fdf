#pragma once

namespace platform::ui {

// Results a modal window ends with. The numbers are those the forms of the
// ERP have always used, so a dialog can end with QDialog::done(mrOk) and the
// caller compares ModalRunner::run()'s answer with the same names.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

} // namespace platform::ui
