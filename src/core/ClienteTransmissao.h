#pragma once
// Where the taxpayer's transmission client is installed and where MORVI can be reached: the
// main window's toolbar and the media hand-over ask the same settings.
#include <QString>

namespace pelk {

// The transmission client's folder (setting PastaClienteTransmissao), trimmed; "" when the
// client is not installed.
QString Busca_Caminho_RUV();
// The client's executable inside that folder.
QString executavelRUV(const QString &pasta);
// MORVI's web address (setting EnderecoMorvi), shown where the user is sent to fetch the client.
QString enderecoMorvi();

}  // namespace pelk
