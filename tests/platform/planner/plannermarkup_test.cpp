/*
 * Runs plannerMarkupToHtml over a table of texts and the HTML expected of each. A CRLF, a lone LF
 * or a lone CR gives one br tag, but a break next to a paragraph tag or after an existing br is
 * dropped, since the tag already breaks the line.
 */
#include "platform/planner/plannermarkup.h"

#include <gtest/gtest.h>

using platform::planner::plannerMarkupToHtml;

namespace {

struct MarkupCase {
    const char *name;
    QString text;
    QString html;
};

// GoogleTest calls this to print a parameter, so a failure shows the name of the case.
void PrintTo(const MarkupCase &c, std::ostream *os)
{
    *os << c.name;
}

class PlannerMarkup : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(PlannerMarkup, line_breaks_of_the_text_become_html_breaks_once)
{
    EXPECT_EQ(plannerMarkupToHtml(GetParam().text).toStdString(), GetParam().html.toStdString());
}

// Only the break itself is dropped: in before_paragraph the space after it stays. Tags match in
// either case, as the capital P and BR show.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlannerMarkup,
    ::testing::Values(
        MarkupCase{"crlf", "O.C: Nº 95\r\nCabeças: 10", "O.C: Nº 95<br>Cabeças: 10"},
        MarkupCase{"lf_and_lone_cr", "a\nb\rc", "a<br>b<br>c"},
        MarkupCase{"after_paragraph", "<p align=\"center\"><b>Liberado</b></p>\r\nO.C: Nº 1",
                   "<p align=\"center\"><b>Liberado</b></p>O.C: Nº 1"},
        MarkupCase{"before_paragraph", "Cabeças: 30\r\n <P align=\"center\">Mercado Futuro</P>",
                   "Cabeças: 30 <P align=\"center\">Mercado Futuro</P>"},
        MarkupCase{"before_inline_tag", "a\r\n<b>b</b>", "a<br><b>b</b>"},
        MarkupCase{"after_br_and_spaces", "x<BR/> \r\ny", "x<BR/> y"},
        MarkupCase{"after_inline_tag", "<b>a</b>\r\nb", "<b>a</b><br>b"},
        MarkupCase{"blank_line_kept", "a\r\n\r\nb", "a<br><br>b"},
        MarkupCase{"no_breaks", "<i>Mercado Futuro</i>", "<i>Mercado Futuro</i>"},
        MarkupCase{"empty", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
