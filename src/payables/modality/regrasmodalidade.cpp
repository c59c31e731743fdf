/*
 * Hooks the title editor's modality query so that an inserted row gets its starting values and a
 * post runs a chain of checks. The checks read the row and some also write to it, so what is
 * stored can differ from what was typed. A refusal shows its message and then relies on
 * abortSilently not to return, which is how it leaves the chain and keeps the row from being
 * posted. The order of the checks thus decides which message the user meets first, and what has
 * already been written to the row by then.
 */
#include "regrasmodalidade.h"

#include "modalidadesql.h"
#include "pixmodalidade.h"
#include "boletobanco.h"
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "decimal.h"

#include "framework/database.h"
#include "framework/globalroutines.h"
#include "framework/textroutines.h"
#include "integrations/consultacadastro.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"

#include <QRegularExpression>

namespace modalidade {

using payables::Decimal;
using platform::db::Query;
using platform::ui::Messages;

namespace {

// A column the query does not have reads as empty text, the same as a blank one. Code that must
// have the column uses fieldByName instead.
QString texto(const Query &q, const char *campo)
{
    const platform::db::Field f = q.findField(QLatin1String(campo));
    return f.isValid() ? f.asString().trimmed() : QString();
}

bool naLista(int kind, std::initializer_list<int> lista)
{
    for (int k : lista)
        if (k == kind)
            return true;
    return false;
}

QString soDigitos(QString s)
{
    return s.remove(QRegularExpression(QStringLiteral("[^0-9]")));
}

// The payee's taxpayer number, when the company asks for it to be checked.
void ValidaFavorecido(const Query &q)
{
    if (framework::ValorConfiguracao(QStringLiteral("validar_cnpj_cpf")).toInt() != 1)
        return;
    const QString documento = texto(q, "CNPJ_CPF_FAVORECIDO");
    // With neither name nor number there is no payee to check. A name alone goes on and is refused
    // below, because the number is then empty.
    if (texto(q, "RAZAO_SOCIAL_FAVORECIDO").isEmpty() && documento.isEmpty())
        return;
    const bool juridica = texto(q, "TIPO_PESSOA_FAVORECIDO") == u"J";
    const QString digitos = soDigitos(documento);
    // A person type other than "J" is held to 11 digits. Punctuation does not count: a number
    // typed as 00.000.000/0000-00 has 14 digits and fits "J", while the same number under another
    // type is refused on its length before DocumentoValido is asked.
    const bool valido = !documento.isEmpty() && digitos.size() == (juridica ? 14 : 11)
        && integrations::DocumentoValido(digitos);
    if (!valido) {
        Messages::error(juridica ? QStringLiteral("CNPJ do Favorecido inválido !")
                                 : QStringLiteral("CPF do Favorecido inválido !"));
        platform::ui::abortSilently();
    }
}

// The PIX fields of kinds 45 and 47 at the banks that pay PIX from a file;
// the account type is stored with two digits.
void conferePix(Query &q, int banco, int kind)
{
    LinhaPix l;
    l.banco = banco;
    l.kind = kind;
    l.tipoChave = texto(q, "TIPO_CHAVE");
    l.chavePix = texto(q, "CHAVE_PIX");
    l.tipoConta = texto(q, "TIPO_CONTA");
    l.finalidadeDoc = texto(q, "FINALIDADE_DOC");
    l.pixQrCode = texto(q, "PIX_QRCODE");
    const ConferenciaPix r = ConferePix(l);
    // Written before the message is looked at, so a refused row still holds the two-digit type. At
    // bank 237 with kind 45, "1" becomes "01" here; for kinds that ConferePix passes unchanged the
    // two texts are equal and the field is left alone.
    if (r.tipoConta != l.tipoConta)
        q.fieldByName(QStringLiteral("TIPO_CONTA")).setValue(r.tipoConta);
    if (r.mensagem.isEmpty())
        return;
    if (r.erro)
        Messages::error(r.mensagem);
    else
        Messages::warning(r.mensagem);
    platform::ui::abortSilently();
}

// The lists name the kinds that skip the payee check, so a kind that is not listed is checked.
// Bank 237 checks the payee for every kind, and bank 399 goes by FINALIDADE_DOC instead of the
// kind. When a row fails both checks, bank 237 tells the PIX fault first and bank 341 the payee
// fault. Bank 756 has no case here because confereBoleto makes its payee check.
void conferePorBanco(Query &q, int banco, int kind)
{
    switch (banco) {
    case 237:
        conferePix(q, banco, kind);
        ValidaFavorecido(q);
        break;
    case 341:
        if (!naLista(kind, {16, 17, 18, 19, 22, 25, 27, 28}))
            ValidaFavorecido(q);
        conferePix(q, banco, kind);
        break;
    case 1:
        if (!naLista(kind, {11, 16, 17, 18, 21, 22, 23, 24}))
            ValidaFavorecido(q);
        break;
    case 275:
        if (!naLista(kind, {16, 17, 18, 22, 23, 24, 25, 26, 27}))
            ValidaFavorecido(q);
        break;
    case 399:
        if (texto(q, "FINALIDADE_DOC") != u"22")
            ValidaFavorecido(q);
        break;
    case 409:
        if (!naLista(kind, {5, 6, 7}))
            ValidaFavorecido(q);
        break;
    default:
        break;
    }
}

// The modality editor open on the row, if any.
TF_Titulo_Pagar_Detalhe_Modalidade *editorAberto(payables::TF_Titulo_Pagar_Detalhe &editor)
{
    // Gives null when no direct child of the editor bears that object name, so callers test the
    // result before using it.
    return editor.findChild<TF_Titulo_Pagar_Detalhe_Modalidade *>(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"),
                                                                    Qt::FindDirectChildrenOnly);
}

// The open modalities may not add up to more than the title's net value.
void confereTotal(Query &q, payables::TF_Titulo_Pagar_Detalhe &editor, const Query &titulo)
{
    // Reopened before it is read, so that the sums do not date from an earlier opening.
    editor.reabreTotalModalidade();
    const Query &total = editor.Q_Total_Modalidade();
    const Decimal aberto = Decimal::fromVariant(total.fieldByName(QStringLiteral("VALOR_TOTAL")).value())
        - Decimal::fromVariant(total.fieldByName(QStringLiteral("VALOR_MODALIDADE_BAIXADA")).value());
    const platform::db::Field valor = q.fieldByName(QStringLiteral("VALOR"));
    Decimal somado = aberto + Decimal::fromVariant(valor.value());
    // The stored total already contains this row's old value when the row is being edited, so that
    // value comes out again. With a total of 1000, 200 of it settled, and the row changed from 300
    // to 350, the sum is 800 + 350 - 300 = 850. A row being inserted is not in the total yet and
    // is simply added.
    if (q.state() == Query::State::Edit)
        somado = somado - Decimal::fromVariant(valor.oldValue());
    const Decimal liquido = Decimal::fromVariant(titulo.fieldByName(QStringLiteral("VALOR_LIQUIDO")).value());
    // Both sides are rounded to cents and an equal sum passes: 850.004 against a net value of
    // 850.00 is accepted, 850.01 is not.
    if (liquido.rounded(2) < somado.rounded(2)) {
        Messages::warning(QStringLiteral("O valor a pagar não pode ser maior que o valor do título!"));
        if (auto *e = editorAberto(editor))
            e->focaValor();
        platform::ui::abortSilently();
    }
}

// Bradesco credits in account (kind 31) carry modulo-11 check digits. A
// computed digit fills an empty field; one that differs from a typed digit
// replaces it only when the user says so.
void digitosBradesco(Query &q)
{
    // The account must be free of dots and dashes before a digit is computed from it. The refusal
    // comes ahead of the loop, so neither digit field has been touched by then.
    const QString conta = texto(q, "CONTA_CORRENTE_FORNECEDOR");
    if (conta.contains(QLatin1Char('.')) || conta.contains(QLatin1Char('-'))) {
        Messages::warning(QStringLiteral("Atenção! A Conta Corrente informada(") + conta
                          + QStringLiteral(") possui caracteres especiais. Verifique o cadastro de Entidades!"));
        platform::ui::abortSilently();
    }
    struct Digito {
        const char *numero, *digito, *nome;
    };
    for (const Digito &d : {Digito{"CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "da agência"},
                            Digito{"CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR", "da conta corrente"}}) {
        const QString numero = texto(q, d.numero);
        // Without a branch or account number there is nothing to compute from, and whatever digit
        // was typed stays.
        if (numero.isEmpty())
            continue;
        const QString calculado = framework::DigitoModulo11(numero);
        const QString digitado = texto(q, d.digito);
        // Case is ignored in the comparison, so a letter typed in lower case matches the same
        // letter computed in upper case and raises no question. Answering no keeps the typed
        // digit, and the post goes on with it.
        if (digitado.isEmpty()) {
            q.fieldByName(QLatin1String(d.digito)).setValue(calculado);
        } else if (digitado.compare(calculado, Qt::CaseInsensitive) != 0) {
            const int resposta = Messages::confirmation(
                QStringLiteral("O dígito %1 informado (%2) difere do calculado (%3).\r\nSubstituir pelo calculado?")
                    .arg(QLatin1String(d.nome), digitado, calculado),
                platform::ui::MessageButtons::YesNo);
            if (resposta == platform::ui::mrYes)
                q.fieldByName(QLatin1String(d.digito)).setValue(calculado);
        }
    }
}

// The slip checks of Bradesco's CNAB 240 layout and of Sicoob.
void confereBoleto(Query &q, int banco, int kind)
{
    LinhaBoleto l;
    l.banco = banco;
    l.kind = kind;
    l.leiaute = texto(q, "LEIAUTE_PAGFOR");
    // Rows of other banks and layouts leave here, before the payee check and before their slip
    // fields are read or changed.
    if (!ConfereBoletoNoBanco(banco, l.leiaute))
        return;
    if (banco == 756)
        ValidaFavorecido(q);
    l.codigoBanco = texto(q, "CODIGO_BANCO");
    l.codigoBarra = texto(q, "CODIGO_BARRA_BOLETO");
    l.vencimento = q.fieldByName(QStringLiteral("DATA_VENCIMENTO_BOLETO")).value().toDate();
    l.pagamento = q.fieldByName(QStringLiteral("DATA_PAGAMENTO_BOLETO")).value().toDate();
    const ConferenciaBoleto r = ConfereBoleto(l);
    // The bank code is stored before the message is tested, so a refused row keeps the corrected
    // code. The tax fields further down are cleared only after the slip has passed.
    if (r.codigoBanco != l.codigoBanco)
        q.fieldByName(QStringLiteral("CODIGO_BANCO")).setValue(r.codigoBanco);
    if (!r.mensagem.isEmpty()) {
        Messages::error(r.mensagem);
        platform::ui::abortSilently();
    }
    if (r.limpaTributo)
        for (const char *campo : {"NUMERO_REFERENCIA_TRIBUTO", "CODIGO_PARAMETRO_PAG_INSS",
                                  "DESCRICAO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"}) {
            const platform::db::Field f = q.findField(QLatin1String(campo));
            if (f.isValid())
                f.clear();
        }
}

void antesDeGravar(Query &q, payables::TF_Titulo_Pagar &lista)
{
    const int banco = q.fieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).asInteger();
    const QString modalidade = texto(q, "MODALIDADE_PAGAMENTO");
    // A kind that is not a number becomes 0, which is in none of the lists. Such a row therefore
    // gets the payee check at the banks that exempt kinds, and loses its bar code at bank 33.
    const int kind = modalidade.toInt();
    const int bancoFornecedor = q.fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).asInteger();
    conferePorBanco(q, banco, kind);
    // The slip fields as the open modality editor's layout grid holds them.
    if (auto *e = editorAberto(lista.editor()))
        e->SetaValorCampoBoleto(true);
    confereTotal(q, lista.editor(), lista.Q_TituloPagar());
    // The slip's value must be one of the title's values.
    const Decimal documento = Decimal::fromVariant(q.fieldByName(QStringLiteral("VALOR_DOCUMENTO")).value()).rounded(2);
    // Supplier bank 33 and rows without a positive document value skip this comparison. Otherwise
    // one match among the three fields is enough: a slip of 100.00 passes on a title with VALOR
    // 120.00 when VALOR_ABERTO is 100.00.
    if (bancoFornecedor != 33 && documento > Decimal()) {
        bool confere = false;
        for (const char *campo : {"VALOR", "VALOR_ABERTO", "VALOR_ATUALIZADO"})
            confere = confere
                || Decimal::fromVariant(lista.Q_TituloPagar().fieldByName(QLatin1String(campo)).value()).rounded(2)
                    == documento;
        if (!confere) {
            Messages::warning(QStringLiteral("Atenção! O valor aberto do título é diferente do valor contido na "
                                             "linha digitável do Boleto. Verifique!"));
            if (auto *e = editorAberto(lista.editor()))
                e->focaForma();
            platform::ui::abortSilently();
        }
    }
    // This goes by the supplier's bank, not the paying one, so a kind 31 row paid from another
    // bank into an account at 237 has its digits checked too.
    if (kind == 31 && bancoFornecedor == 237)
        digitosBradesco(q);
    // Tested on the field itself, for null and for blank text. The total and slip value checks
    // have already run, so a row that fails one of them gets that message before this one.
    if (q.fieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).isNull()
        || texto(q, "CODIGO_BANCO_MODALIDADE").isEmpty()) {
        Messages::error(QStringLiteral("É necessário informar o Banco! "));
        platform::ui::abortSilently();
    }
    // Kinds that only run between accounts of given banks.
    if (banco == 409 && naLista(kind, {2, 3, 4}) && bancoFornecedor != 409) {
        Messages::warning(QStringLiteral("Atenção! Esta modalidade de pagamento só é permitida entre contas do banco "
                                         "409-Unibanco!."));
        platform::ui::abortSilently();
    }
    if (banco == 399 && naLista(kind, {1, 2, 5, 7, 34, 30}) && bancoFornecedor != banco) {
        Messages::warning(QStringLiteral("Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco"));
        platform::ui::abortSilently();
    }
    // The kinds here and those of the previous test do not overlap, so a row at bank 399 can meet
    // only one of the two refusals.
    if (banco == 399 && naLista(kind, {3, 31}) && bancoFornecedor == banco) {
        Messages::warning(
            QStringLiteral("Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes"));
        platform::ui::abortSilently();
    }
    // Santander keeps a bar code only for the kinds that pay one.
    if (banco == 33 && !naLista(kind, {11, 30, 31}))
        q.fieldByName(QStringLiteral("CODIGO_BARRA_BOLETO")).clear();
    // Comes last, so the bank code and the tax fields change only on a row that has passed the
    // rules above.
    confereBoleto(q, banco, kind);
}

void novaLinha(Query &q, payables::TF_Titulo_Pagar &lista)
{
    const Query &titulo = lista.Q_TituloPagar();
    // Runs first, so the VALOR and TIPO_CONTA set below replace anything it puts in those two
    // fields.
    valoresNovaModalidade(q, titulo.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value());
    payables::TF_Titulo_Pagar_Detalhe &editor = lista.editor();
    editor.reabreTotalModalidade();
    const Query &total = editor.Q_Total_Modalidade();
    // The new row is offered what the open modalities leave uncovered. With an updated value of
    // 1000, modalities of 700 and 200 of them settled, 500 is covered and the row starts with 500.
    const Decimal coberto = Decimal::fromVariant(total.fieldByName(QStringLiteral("VALOR_TOTAL")).value())
        - Decimal::fromVariant(total.fieldByName(QStringLiteral("VALOR_MODALIDADE_BAIXADA")).value());
    const Decimal atualizado = Decimal::fromVariant(titulo.fieldByName(QStringLiteral("VALOR_ATUALIZADO")).value());
    q.fieldByName(QStringLiteral("VALOR")).setValue((atualizado - coberto).toVariant());
    Query fornecedor(framework::DataBase());
    fornecedor.setSqlText(QStringLiteral("SELECT /*PRG #4044*/ TIPO_CONTA FROM XARVO_MAT.FORNECEDOR"
                                         " WHERE CODIGO_FORNECEDOR = CAST(:CODIGO_FORNECEDOR AS integer)"));
    fornecedor.setParam(QStringLiteral("CODIGO_FORNECEDOR"), titulo.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).value());
    fornecedor.open();
    // A supplier that is not found, or whose type is anything but "2", starts as "1". The single
    // digit stays until the post, where the PIX check pads it for kinds 45 and 47 at banks 237 and
    // 341.
    const bool poupanca = !fornecedor.isEmpty() && texto(fornecedor, "TIPO_CONTA") == u"2";
    q.fieldByName(QStringLiteral("TIPO_CONTA")).setValue(poupanca ? QStringLiteral("2") : QStringLiteral("1"));
}

} // namespace

// Both handlers hold a reference to lista, so it must live as long as the query can raise these
// events. The editor and the title query are fetched from it at each event, not kept from the time
// of installation.
void InstalaRegrasModalidade(payables::TF_Titulo_Pagar &lista)
{
    Query &q = lista.editor().Q_Titulo_Modalidade();
    q.events().afterInsert = [&lista](Query &linha) { novaLinha(linha, lista); };
    q.events().beforePost = [&lista](Query &linha) { antesDeGravar(linha, lista); };
}

} // namespace modalidade
