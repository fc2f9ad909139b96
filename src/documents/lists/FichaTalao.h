#pragma once
// Sheet 2 ("Saídas Talão") of the declaration form: one range of series-D booklet invoices of one
// day in its fields, the declaration's ranges in LtvTaloes, stored as rows of PELK_SERIED through
// PELK_SerieD. Deleting a range deletes, in the same transaction, the series-D annex invoices of
// that day, model, series and sub-series whose numbers lie within the range.
#include "FichaDocumento.h"
#include "PELK_SerieD.h"

class QCheckBox;

namespace pelk::documentos {

class FichaTalao : public FichaDocumento {
    Q_OBJECT
public:
    FichaTalao(formulario::Dec0003 &form, QWidget *pagina);

    // The sheet's record object (objSerieD).
    const PELK_SerieD &registro() const { return m_obj; }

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
    void aplicarCancelamento(bool cancelada);
    void recalcularCarga();
    void sairDaCarga();
    bool excluirAnexos();

    QCheckBox *m_cancelar = nullptr;   // "Nota Cancelada"
    PELK_SerieD m_obj;
    // The stored key the save looks the range up by and updates (as a list row keeps it).
    ChaveDocumento m_chaveGravacao;
};

// Carrega_List_SerieD: the declaration's ranges from one query, by issue date, each row with its
// stored key.
bool Carrega_List_SerieD(formulario::Dec0003 &form);

// The sheet, its save Confirmar_Tab_03 and its list loader.
void registrarFichaTalao(formulario::ProcedimentosDocumentos &procedimentos);

}  // namespace pelk::documentos
