/*
 * Holds the compaction mark and the guard that reads it. Whenever the mark is set, the guard
 * resets the pointer and warns the user before answering true.
 */
#include "GuardaCompactacao.h"

#include "Erro.h"
#include "Mensagens.h"

namespace pelk::utilitarios {

bool blnCompactando = false;

bool fg_CompactandoBanco()
{
    try {
        if (blnCompactando) {
            cursorPadrao();
            MsgBox(QStringLiteral("Existe uma compactação de banco de dados iniciada.\r\n"
                                  "Espere terminar a compactação ou interrompa-a\r\n"
                                  "para poder utilizar esta tela."),
                   Botoes::Ok, Icone::Exclamacao, QStringLiteral("Aviso"));
        }
    }
    PELK_TRAP_SUPORTE("mod_Util", "fg_CompactandoBanco")
    return blnCompactando;
}

}  // namespace pelk::utilitarios
