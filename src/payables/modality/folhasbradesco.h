#pragma once

// The controls only the sheets of the older Bradesco layout carry: the
// document type and balance-check time of an account credit, the DOC/TED
// type, purposes and account type of a DOC/TED, the account and document
// types of a tracked slip (DDA), with the steps leaving them takes.

#include "folhas.h"

class QVBoxLayout;

namespace modalidade {

// Account credit ("TabSheet_cc"): instruction, document type, balance-check time.
void controlesCreditoBradesco(QVBoxLayout *v, const ContextoFolha &c);
// DOC/TED ("TabSheet_doc"): account type, DOC/TED type, the purpose of the
// row (other holder) or of the title (same holder), balance-check time.
void controlesDocBradesco(QVBoxLayout *v, const PerfilBanco &b, const ContextoFolha &c);
// Tracked slip ("TabDDA"): account type and document type.
void controlesDdaBradesco(QVBoxLayout *v, const ContextoFolha &c);

// The rules of the steps, without a window.
// The DOC account type a credit-sheet code (or none) becomes; "" keeps it.
QString tipoContaDoc(const QString &tipoConta);
// The DOC/TED type a balance-check time leaves behind; "" keeps it.
QString tipoDocTedPadrao(const QString &campoLivre);

} // namespace modalidade
