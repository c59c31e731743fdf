#pragma once

// The rules of the title editor's modality rows: the values a new row starts
// with and the checks a row must pass before it is posted (payee taxpayer
// number, total against the title's net value, Bradesco check digits of the
// payee account, paying bank given).

class QWidget;

namespace payables {
class TF_Titulo_Pagar;
}

namespace modalidade {

// Installs the rules on the title editor's modality query.
void InstalaRegrasModalidade(payables::TF_Titulo_Pagar &lista);

} // namespace modalidade
