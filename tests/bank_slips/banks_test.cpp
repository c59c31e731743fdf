/*
 * Checks the bank rules through their results: the our-number check digit, the free field, the bar
 * code, the typed line and the printed fields. tituloDe builds a title from a bank code and a map
 * of named values, and the rule comes from the shared BankRuleRegistry by bank code. One test runs
 * over a fixture table, while the others pin single rules. They often read the free field by
 * zero-based position and width, so a part in the wrong place fails even when its digits are
 * right.
 */
#include "bankruleregistry.h"
#include "bankslipserror.h"
#include "bsCobranca.h"
#include "routines.h"
#include "testtitles.h"
#include "bsCob399.h"

#include <gtest/gtest.h>

#include <set>

using namespace bank_slips;
using bank_slips::test::tituloDe;

// Each row of the fixture table was computed by a second implementation of
// the banks' rules (tests/fixtures/bank_slips/reference_rules.py).
TEST(BankRules, give_name_check_digit_free_field_bar_code_and_typed_line_of_every_fixture_row)
{
    const QList<test::BankCase> cases = test::bankCases();
    // An empty table would let the loop pass without checking anything, so a missing fixture stops
    // the test here.
    ASSERT_FALSE(cases.isEmpty()) << "bank_cases.tsv not found";
    std::set<QString> banks;
    for (const test::BankCase &c : cases) {
        SCOPED_TRACE(QString("bank_cases.tsv line %1, bank %2").arg(c.line).arg(c.banco).toStdString());
        banks.insert(c.banco);
        TbsTitulo t = tituloDe(c.banco, c.valores);
        const BankRule *rule = BankRuleRegistry::instance().find(c.banco);
        // This has to be an assertion that ends the test, because the rule is dereferenced below.
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Nome(), c.nome);
        EXPECT_EQ(t.DigitoNossoNumero(), c.digito);
        EXPECT_EQ(rule->GetCampoLivreCodigoBarra(t), c.campoLivre);
        const TbsCobCodBar code = t.CodigoBarra();
        EXPECT_EQ(code.Codigo, c.codigoBarra);
        EXPECT_EQ(code.LinhaDigitavel(), c.linhaDigitavel);
    }
    // Counts distinct bank codes, not rows. Dropping the last row of a bank from the fixture fails
    // here, and so does adding a bank without raising the number.
    EXPECT_EQ(banks.size(), size_t(28));
}

// Small cases that can be worked out by hand, independent of the fixture table. In the first, the
// parts of the free field are 3 + 8 + 1 + 4 + 5 + 1 + 3 = 25 characters, with agency 57 padded to
// 0057.
TEST(BankRules, worked_examples)
{
    // Bank 341: agency 57, account 12345, wallet 109, our-number 12345678.
    TbsTitulo itau = tituloDe("341", {{"agencia", "57"}, {"conta", "12345"}, {"carteira", "109"},
                                      {"nosso", "12345678"}});
    EXPECT_EQ(itau.DigitoNossoNumero(), "0");
    EXPECT_EQ(BankRuleRegistry::instance().find(u"341")->GetCampoLivreCodigoBarra(itau),
              QString("109") + "12345678" + "0" + "0057" + "12345" + "7" + "000");

    // Bank 237: wallet 9 and our-number 2 weigh 9*7 + 2*2 = 67, remainder 1: P.
    const struct { const char *carteira, *nosso, *digito; } restos[] = {
        {"9", "2", "P"},   // remainder 1
        {"0", "0", "0"},   // remainder 0
        {"0", "1", "9"},   // 1*2 = 2 -> 11 - 2
    };
    // The three rows cover the three outcomes of the rule: remainder 1 gives the letter P, 0 gives
    // 0, and any other is subtracted from 11.
    for (const auto &r : restos) {
        SCOPED_TRACE(r.nosso);
        EXPECT_EQ(tituloDe("237", {{"carteira", r.carteira}, {"nosso", r.nosso}}).DigitoNossoNumero(), r.digito);
    }

    // Bank 422: a remainder of 0 gives the check digit 1 ("00000014": 1*3 + 4*2 = 11).
    EXPECT_EQ(tituloDe("422", {{"nosso", "14"}}).DigitoNossoNumero(), "1");
}

// Both titles share their values except for the agreement number, so a different layout can come
// only from its length: seven digits or six.
TEST(BankRules, bank_001_free_field_follows_the_agreement_length)
{
    const QMap<QString, QString> base{{"agencia", "1234"}, {"cedente", "12345678"}, {"carteira", "18"},
                                      {"nosso", "123"}};
    auto seven = base;
    seven["convenio"] = "1234567";
    auto six = base;
    six["convenio"] = "123456";
    const BankRule *rule = BankRuleRegistry::instance().find(u"001");
    const QString f7 = rule->GetCampoLivreCodigoBarra(tituloDe("001", seven));
    // With seven digits the field is 6 zeros, the our-number padded to 17, and the wallet in the
    // last 2 places, 25 in all. Here 123 becomes 14 zeros followed by 123.
    EXPECT_TRUE(f7.startsWith("000000"));
    EXPECT_TRUE(f7.endsWith("18"));
    EXPECT_EQ(f7.mid(6, 17), "00000000000000123");
    const QString f6 = rule->GetCampoLivreCodigoBarra(tituloDe("001", six));
    // With six digits the our-number comes first and is padded to 11, so 123 follows eight zeros.
    EXPECT_TRUE(f6.startsWith("00000000123"));
}

// With this correspondent, positions 6 and 7 of the free field hold the last two digits of the
// year. Two different years are tried so that a fixed value or the current year cannot pass both.
TEST(BankRules, bank_237_with_correspondent_422_takes_the_year_from_the_title)
{
    QMap<QString, QString> v{{"agencia", "1234"}, {"carteira", "9"}, {"nosso", "123456"}, {"conta", "67890"},
                             {"correspondente", "422"}, {"documento", "2019-06-30"}};
    const BankRule *rule = BankRuleRegistry::instance().find(u"237");
    EXPECT_EQ(rule->GetCampoLivreCodigoBarra(tituloDe("237", v)).mid(6, 2), "19");
    v["documento"] = "2031-01-02";
    EXPECT_EQ(rule->GetCampoLivreCodigoBarra(tituloDe("237", v)).mid(6, 2), "31");

    // Without a document date the processing date serves; with neither the title is refused.
    TbsTitulo t = tituloDe("237", v);
    // The title was built with a document date, which must be cleared before the processing date
    // can take effect. The year 2008 also shows that the leading zero is kept: 08, not 8.
    t.DataDocumento = QDate();
    t.DataProcessamento = QDate(2008, 3, 1);
    EXPECT_EQ(rule->GetCampoLivreCodigoBarra(t).mid(6, 2), "08");
    t.DataProcessamento = QDate();
    EXPECT_THROW(rule->GetCampoLivreCodigoBarra(t), BankSlipError);
    // The check digit depends on the year as well, so it is refused along with the free field.
    EXPECT_THROW(t.DigitoNossoNumero(), BankSlipError);
}

// The same seven positions from 17 are read twice. By default they hold the account, 67890 padded
// to 0067890; with correspondent 229 they hold the assignor code instead.
TEST(BankRules, bank_237_correspondent_229_puts_the_assignor_code_where_the_account_stands)
{
    QMap<QString, QString> v{{"agencia", "1234"}, {"carteira", "9"}, {"nosso", "5"}, {"conta", "67890"},
                             {"cedente", "4444444"}};
    const BankRule *rule = BankRuleRegistry::instance().find(u"237");
    EXPECT_EQ(rule->GetCampoLivreCodigoBarra(tituloDe("237", v)).mid(17, 7), "0067890");
    v["correspondente"] = "229";
    EXPECT_EQ(rule->GetCampoLivreCodigoBarra(tituloDe("237", v)).mid(17, 7), "4444444");
}

// Covers three layouts of the free field: the default one, the one for correspondent 637, and the
// one for unregistered titles.
TEST(BankRules, bank_399_registered_account_digit_takes_two_positions)
{
    QMap<QString, QString> v{{"agencia", "1234"}, {"conta", "12345"}, {"digito_conta", "6"},
                             {"nosso", "1234567890"}};
    const BankRule *rule = BankRuleRegistry::instance().find(u"399");
    QString f = rule->GetCampoLivreCodigoBarra(tituloDe("399", v));
    ASSERT_EQ(f.size(), 25);
    EXPECT_EQ(f.mid(15, 5), "12345");
    // The account digit 6 is padded to 06. Five account digits and these two places fill positions
    // 15 to 21, and the closing 001 brings the field to 25.
    EXPECT_EQ(f.mid(20, 2), "06");
    EXPECT_EQ(f.right(3), "001");

    v["correspondente"] = "637";
    v["conta"] = "123456";
    f = rule->GetCampoLivreCodigoBarra(tituloDe("399", v));
    // Here the account has six digits and its digit takes one place, so 123456 and 6 fill the same
    // seven positions as 5 + 2 did above.
    EXPECT_EQ(f.mid(15, 7), "1234566");

    // Unregistered: the our-number loses its last three characters.
    TbsTitulo u = tituloDe("399", {{"cedente", "1"}, {"nosso", "987654321"}, {"juliana", "1374"},
                                   {"registrada", "0"}});
    // The our-number 987654321 is cut to 987654 and padded to 13. With the assignor code in 7
    // places, the four digits passed as "juliana" and the closing 2, that makes 7 + 13 + 4 + 1 =
    // 25.
    EXPECT_EQ(rule->GetCampoLivreCodigoBarra(u), "0000001" + QString("0000000987654") + "1374" + "2");

    // The registry hands out the general BankRule type, so the cast is needed to reach the date
    // function of this bank's class. The assertion stops the test before a null pointer is used.
    const auto *hsbc = dynamic_cast<const TbsBanco399 *>(rule);
    ASSERT_NE(hsbc, nullptr);
    EXPECT_EQ(hsbc->DataJuliano(QDate(2024, 5, 16)), 1374); // day 137 of a year ending in 4
}

// Both our-numbers are read from the same 12 places starting at 8. Eight digits get four leading
// zeros and seven digits get five, so the length does not move the start of the number.
TEST(BankRules, bank_033_uses_the_12_digit_form_for_long_our_numbers)
{
    const BankRule *rule = BankRuleRegistry::instance().find(u"033");
    const QMap<QString, QString> v{{"cedente", "1234567"}, {"carteira", "101"}};
    auto longo = v;
    longo["nosso"] = "12345678";
    EXPECT_EQ(rule->GetCampoLivreCodigoBarra(tituloDe("033", longo)).mid(8, 12), "000012345678");
    auto curto = v;
    curto["nosso"] = "1234567";
    EXPECT_EQ(rule->GetCampoLivreCodigoBarra(tituloDe("033", curto)).mid(8, 12), "000001234567");
}

// An assignor code of "000", an empty one, and one equal to the account must all give the same
// free field. A code made of zeros therefore counts as absent and is not copied into the bar code.
TEST(BankRules, bank_748_uses_the_account_when_the_assignor_code_is_zero)
{
    const BankRule *rule = BankRuleRegistry::instance().find(u"748");
    QMap<QString, QString> v{{"agencia", "1234"}, {"posto", "2"}, {"conta", "54321"}, {"carteira", "1"},
                             {"nosso", "24100001"}, {"cedente", "000"}};
    const QString zeros = rule->GetCampoLivreCodigoBarra(tituloDe("748", v));
    v["cedente"] = "";
    EXPECT_EQ(rule->GetCampoLivreCodigoBarra(tituloDe("748", v)), zeros);
    EXPECT_EQ(zeros.mid(17, 5), "54321");
    v["cedente"] = "54321";
    EXPECT_EQ(rule->GetCampoLivreCodigoBarra(tituloDe("748", v)), zeros);
}

// The instalment is filled with zeros on the right, unlike the usual left padding of numbers. A
// value of 2 becomes 200, while 001 already fills the three places and stays as it is, so leading
// zeros carry meaning here.
TEST(BankRules, bank_756_writes_the_instalment_left_aligned)
{
    const BankRule *rule = BankRuleRegistry::instance().find(u"756");
    QMap<QString, QString> v{{"agencia", "1234"}, {"carteira", "1"}, {"cedente", "0001234"},
                             {"digito_cedente", "5"}, {"nosso", "1"}, {"parcela", "2"}};
    EXPECT_TRUE(rule->GetCampoLivreCodigoBarra(tituloDe("756", v)).endsWith("200"));
    v["parcela"] = "001";
    EXPECT_TRUE(rule->GetCampoLivreCodigoBarra(tituloDe("756", v)).endsWith("001"));
}

TEST(BankRules, bank_021_raises_the_first_key_digit_while_the_second_leaves_remainder_1)
{
    // The fixture's last 021 row was chosen so that the first key digit
    // computed by modulo 10 has to be raised; check that it was.
    const QList<test::BankCase> cases = test::bankCases();
    int checked = 0;
    for (const test::BankCase &c : cases) {
        if (c.banco != "021")
            continue;
        TbsTitulo t = tituloDe(c.banco, c.valores);
        const QString f = BankRuleRegistry::instance().find(u"021")->GetCampoLivreCodigoBarra(t);
        // The two key digits are the last two characters. The first, at position 23, is compared
        // with the modulo 10 digit of the 23 characters before it; a difference means that it was
        // raised.
        const int k1 = f.mid(23, 1).toInt();
        const int mod10 = Modulo10(f.left(23)).toInt();
        if (k1 != mod10)
            ++checked;
        // The second key digit is computed over 24 characters, the first key digit included. That
        // is why raising the first one can move the remainder away from 1.
        EXPECT_NE(Modulo11(f.left(24), 7, true), "1");
    }
    // Without this count the test would still pass if no fixture row needed the raise.
    EXPECT_GE(checked, 1);
}

// Two kinds of refusal with different exception types: a five-digit agency where four places exist
// raises BankSlipError, and a letter in the our-number raises ConversionError.
TEST(BankRules, refuse_values_that_do_not_fit_and_non_digits)
{
    TbsTitulo t = tituloDe("341", {{"agencia", "12345"}, {"conta", "12345"}, {"carteira", "109"}, {"nosso", "1"}});
    EXPECT_THROW(t.DigitoNossoNumero(), BankSlipError);
    EXPECT_THROW(t.CodigoBarra(), BankSlipError);

    TbsTitulo letras = tituloDe("341", {{"agencia", "57"}, {"conta", "12345"}, {"carteira", "109"}, {"nosso", "12A"}});
    EXPECT_THROW(letras.DigitoNossoNumero(), ConversionError);
}

// Where a rule reads part of a field by design, it reads that part; a value
// is refused only when it does not fit the widest place the slip prints or
// the bar code encodes it.
TEST(BankRules, read_the_part_of_a_field_their_rule_defines)
{
    // 347: the digit covers the wallet and the last 6 of the 13 digits that
    // the bar code and the slip carry.
    TbsTitulo sudameris = tituloDe("347", {{"agencia", "1234"}, {"cedente", "7654321"}, {"carteira", "12"},
                                            {"nosso", "1234567890123"}});
    // Wallet 12 followed by 890123, the last 6 digits of 1234567890123.
    EXPECT_EQ(sudameris.DigitoNossoNumero(), Modulo11Base9(u"12890123"));
    EXPECT_EQ(BankRuleRegistry::instance().find(u"347")->GetCampoLivreCodigoBarra(sudameris).right(13),
              "1234567890123");

    // 479: the digit covers the last 8 of the 14.
    TbsTitulo boston = tituloDe("479", {{"agencia", "1234"}, {"cedente", "123456789"}, {"nosso", "12345678901234"}});
    EXPECT_EQ(boston.DigitoNossoNumero(), Modulo11Base9(u"78901234"));
    EXPECT_EQ(BankRuleRegistry::instance().find(u"479")->GetCampoLivreCodigoBarra(boston).mid(9, 14),
              "12345678901234");

    // 453: the bar code carries the last 3 digits of the agency that the
    // check digit and the slip take whole.
    TbsTitulo rural = tituloDe("453", {{"agencia", "1234"}, {"tipo_contrato", "12"}, {"contrato", "1234567"},
                                       {"digito_contrato", "8"}, {"nosso", "7654321"}});
    const QString livreRural = BankRuleRegistry::instance().find(u"453")->GetCampoLivreCodigoBarra(rural);
    EXPECT_EQ(livreRural.mid(1, 3), "234");
    // The digit is taken over agency, contract type, contract, contract digit and our-number
    // joined together, with all four agency digits present. The next line maps the result: 0 stays
    // 0, and 3, for example, would give 7.
    const int t = Modulo10Pesos1973(u"1234" "12" "1234567" "8" "7654321").toInt();
    EXPECT_EQ(rural.DigitoNossoNumero(), QString::number(t == 0 ? 0 : 10 - t));
    // These strings are filled by FormatarBoleto and reused by the later cases, so each check has
    // to follow its own call.
    QString ag, nn, cart, esp, uso;
    BankRuleRegistry::instance().find(u"453")->FormatarBoleto(rural, ag, nn, cart, esp, uso);
    // The space after 1234 matters: it shows that the agency ends there and is not the start of a
    // longer number.
    EXPECT_TRUE(ag.startsWith("1234 ")) << ag.toStdString();

    // 033: an assignor code of 9 digits prints whole; the bar code carries
    // its last 7.
    TbsTitulo santander = tituloDe("033", {{"agencia", "1234"}, {"cedente", "123456789"}, {"carteira", "101"},
                                           {"nosso", "1234567"}});
    EXPECT_EQ(BankRuleRegistry::instance().find(u"033")->GetCampoLivreCodigoBarra(santander).mid(1, 7), "3456789");
    BankRuleRegistry::instance().find(u"033")->FormatarBoleto(santander, ag, nn, cart, esp, uso);
    EXPECT_EQ(ag, "1234/123456789");

    // 237 with correspondent 320: the digit covers the last 9 of the 11.
    TbsTitulo cedido = tituloDe("237", {{"agencia", "1234"}, {"carteira", "9"}, {"conta", "67890"},
                                        {"correspondente", "320"}, {"agencia_corr", "45"}, {"nosso", "12345678901"}});
    // The input is wallet 09, correspondent agency 45 and 345678901, the last 9 digits of the
    // our-number. The result is used as a remainder, with the same mapping to P, 0 or 11 minus the
    // remainder as in the worked examples.
    const QString r320 = Modulo11(u"09" "45" "345678901", 7, true);
    EXPECT_EQ(cedido.DigitoNossoNumero(),
              r320 == "1" ? QString("P") : r320 == "0" ? QString("0") : QString::number(11 - r320.toInt()));
    EXPECT_EQ(BankRuleRegistry::instance().find(u"237")->GetCampoLivreCodigoBarra(cedido).mid(6, 11), "12345678901");

    // 275: the bar code carries the last 13 of the 15 digits the slip prints.
    TbsTitulo real = tituloDe("275", {{"agencia", "1234"}, {"conta", "7654321"}, {"digito_conta", "5"},
                                      {"nosso", "123456789012345"}});
    EXPECT_EQ(BankRuleRegistry::instance().find(u"275")->GetCampoLivreCodigoBarra(real).right(13), "3456789012345");
    BankRuleRegistry::instance().find(u"275")->FormatarBoleto(real, ag, nn, cart, esp, uso);
    // The hyphen after the 15 digits shows that the number is printed whole, not cut to the 13
    // digits of the bar code.
    EXPECT_TRUE(nn.startsWith("123456789012345-")) << nn.toStdString();

    // Leading zeros beyond any width are never refused.
    TbsTitulo zeros = tituloDe("341", {{"agencia", "000057"}, {"conta", "0012345"}, {"carteira", "109"},
                                       {"nosso", "0012345678"}});
    // The expected field equals the one in worked_examples, so 000057 and 57 are the same agency
    // to the rule. Width is judged on the digits left after leading zeros.
    EXPECT_EQ(BankRuleRegistry::instance().find(u"341")->GetCampoLivreCodigoBarra(zeros),
              QString("109") + "12345678" + "0" + "0057" + "12345" + "7" + "000");
}

// Each row has one value that is one digit too long for the widest place checked in the test
// above, such as 14 digits for bank 347 where 13 fit, or a five-digit agency for bank 453.
TEST(BankRules, refuse_a_value_that_does_not_fit_its_widest_place)
{
    // The digito flag tells whether the check digit must be refused too. It is false for 033,
    // where the value that is too long is the assignor code and the test expects a refusal from
    // the bar code alone.
    struct Caso { const char *banco; QMap<QString, QString> valores; bool digito; };
    const Caso casos[] = {
        {"347", {{"agencia", "1234"}, {"cedente", "1"}, {"carteira", "12"}, {"nosso", "12345678901234"}}, true},
        {"479", {{"cedente", "1"}, {"nosso", "123456789012345"}}, true},
        {"453", {{"agencia", "12345"}, {"contrato", "1"}, {"nosso", "1"}}, true},
        {"033", {{"agencia", "1234"}, {"cedente", "1234567890"}, {"carteira", "101"}, {"nosso", "1"}}, false},
        {"237", {{"agencia", "1234"}, {"carteira", "9"}, {"correspondente", "320"}, {"agencia_corr", "45"},
                 {"nosso", "123456789012"}}, true},
        {"275", {{"agencia", "1234"}, {"conta", "1"}, {"nosso", "1234567890123456"}}, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.banco);
        TbsTitulo t = tituloDe(QLatin1String(c.banco), c.valores);
        // The due date is set so that an exception from CodigoBarra cannot be put down to an empty
        // date.
        t.DataVencimento = QDate(2024, 5, 17);
        if (c.digito) {
            EXPECT_THROW(t.DigitoNossoNumero(), BankSlipError);
        }
        EXPECT_THROW(t.CodigoBarra(), BankSlipError);
    }
}

// A four-digit code drops its first digit: 1234 becomes 234, and 0341 becomes 341.
TEST(BankRules, four_digit_bank_code_is_the_bank_of_its_last_three)
{
    TbsTitulo t = tituloDe("1234", {{"agencia", "1234"}, {"nosso", "1"}});
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "234");
    t.DataVencimento = QDate(2024, 5, 17);
    // The try block is needed to check the message, which must name the shortened code 234 and not
    // the 1234 that was passed in. FAIL covers the case where nothing is thrown.
    try {
        t.CodigoBarra();
        FAIL() << "bank 234 has no rule";
    } catch (const BankSlipError &e) {
        EXPECT_EQ(e.message(), "Os boletos para o banco 234 não estão disponíveis");
    }
    TbsTitulo itau = tituloDe("0341", {{"agencia", "57"}, {"conta", "12345"}, {"carteira", "109"}, {"nosso", "1"}});
    EXPECT_EQ(itau.Cedente.ContaBancaria.Banco.Nome(), "Banco Itaú S.A.");
}
