#pragma once

#include <QString>

namespace platform::planner {

/// Turns the text of a planner item into HTML for QTextDocument.
///
/// Item texts are written as HTML whose lines are separated by line breaks
/// in the text itself (CR LF, LF or CR), as the order texts stored in the
/// database are. HTML treats a raw line break as a blank, so each one becomes
/// a `<br>`, except right after a tag that already ends a line (`</p>`,
/// `</div>`, `</h1>`..`</h6>`, `</table>`, `</tr>`, `</li>`, `<br>`) or right
/// before one that starts a block (`<p>`, `<div>`, ...), where a second break
/// would add an empty line (two breaks in a row still make an empty line).
/// Everything else passes unchanged.
QString plannerMarkupToHtml(const QString &text);

} // namespace platform::planner
