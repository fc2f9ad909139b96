#pragma once
// Reading a Sintegra file (the public magnetic-file layout, structure code 2 or more) into a new
// declaration in state "0" of the taxpayer that register 10 names. Widget-free: the import dialog
// shows what comes back.
//
// The whole import runs in one transaction: a refused line, a cancel or any failure leaves no row
// of the run behind (a new taxpayer included). A declaration that already exists is never touched.
#include "ImportacaoDeclaracao.h"

namespace pelk::importacao {

// `regime` is the text of the dialog's regime entry; its first character ("1" to "7") becomes the
// declaration's REGIME.
Resultado importarArquivoSintegra(const QString &caminho, const QString &regime, const Progresso &progresso = {});

}  // namespace pelk::importacao
