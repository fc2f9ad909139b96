#pragma once
// Sheet 4 ("NF de Transporte (CTRC)") of the declaration form: one transport document in its
// fields, the declaration's documents in LsvNFtrans, stored as rows of PELK_NF_TRANSPORTE through
// PELK_Notas_Transporte. The tax block follows the freight type and the CFOP's first digit; the
// direction (entry / exit) follows the CFOP as it is typed.
#include "FichaDocumento.h"
#include "PELK_Notas_Transporte.h"

class QCheckBox;
class QRadioButton;

namespace pelk::documentos {

class FichaTransporte : public FichaDocumento {
    Q_OBJECT
public:
    FichaTransporte(formulario::Dec0003 &form, QWidget *pagina);

    // The sheet's record object (objNotaTransporte).
    const PELK_Notas_Transporte &registro() const { return m_obj; }

protected:
    Resultado validar() override;
    bool preencherRegistro() override;
    bool existe() override;
    Efeito gravar(bool incluir) override;
    void recarregarLista() override;
    bool buscarDocumento(const ChaveDocumento &chave) override;
    void mostrarDocumento() override;
    QString perguntaExclusao() const override;
    Efeito excluirDocumento() override;
    QString mensagemExcluido() const override;
    QString mensagemFalhaExclusao() const override;

private:
    void montar(QWidget *pagina);
    void ligarRegras();
    // Validar_CIF_FOB with the CFOP box and the freight option as they are now.
    void aplicarFrete();
    bool procurar(const ChaveDocumento &chave);

    // The sheet's own buttons, kept as montar makes them: direction, freight, cancelled.
    QRadioButton *m_entrada = nullptr, *m_saida = nullptr, *m_cif = nullptr, *m_fob = nullptr;
    QCheckBox *m_cancelar = nullptr;
    PELK_Notas_Transporte m_obj;
    // The stored key the save looks the document up by and updates (as a list row keeps it).
    ChaveDocumento m_chaveGravacao;
};

// Carrega_List_Notas_Trans: the declaration's transport documents from one query, each row with
// its stored key.
bool Carrega_List_Notas_Trans(formulario::Dec0003 &form);

// The sheet, its save Confirmar_Tab_05 and its list loader.
void registrarFichaTransporte(formulario::ProcedimentosDocumentos &procedimentos);

}  // namespace pelk::documentos
