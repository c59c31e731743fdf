#pragma once

#include <QDate>

namespace platform::db {
class Query;
}

namespace payables {

// What the rules of the title record ask of the editor showing the row.
// The host form passes a null editor when there is none.
class EditorTituloPagar {
public:
    virtual ~EditorTituloPagar() = default;
    // Lines of the title's cost distribution the editor holds.
    virtual int linhasDistribuicaoCusto() = 0;
    virtual void focaDataDesconto() = 0;
    virtual void focaEspecie() = 0;
    // The issue date may no longer be changed (greyed).
    virtual void travaDataEmissao() = 0;
    // The company of a replicated title may no longer be changed (greyed).
    virtual void travaEmpresa() = 0;
    // Which origins the origin group offers while the title is edited.
    virtual void ajustaOrigens() = 0;
    // Regenerates the cost lines of an entry-note title.
    virtual void GeraCustoTituloPagar() = 0;
};

// Defaults of a new title. empresaDaLista: the company chosen in the host
// form's company list (0 for "<Todas>"). The issue date is the
// workstation's date.
void tituloAfterInsert(platform::db::Query &titulo, int empresaDaLista);

// Before editing begins: the approval state and the due date are read
// again from the stored row and become the row's values as read, so an
// approval or a due-date change made elsewhere shows in the editor and the
// next save compares with it instead of taking it for a conflict.
void tituloBeforeEdit(platform::db::Query &titulo);

// When editing begins: display format of the net value and the origins the
// editor offers.
void tituloAfterEdit(platform::db::Query &titulo, EditorTituloPagar *editor);

// The checks before a title is posted, in their order. A refusal shows its
// message and throws Abort (the row stays in edit with the user's input).
// hoje: the workstation's date.
void tituloBeforePost(platform::db::Query &titulo, EditorTituloPagar *editor, const QDate &hoje);

// After the title is posted: cost lines, the company lock of replicated
// data and the origins of the editor.
void tituloAfterPost(platform::db::Query &titulo, EditorTituloPagar *editor);

// True when the user may choose the issue date: a new title of origin "D"
// with a positive "p$dias_emissao_titulo_avulso".
bool habilitarDataEmissao(const platform::db::Query &titulo);

// "p$dias_emissao_titulo_avulso" (0 when missing), read as a 16-bit number.
int diasEmissaoTituloAvulso();

} // namespace payables
