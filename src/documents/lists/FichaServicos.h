#pragma once
// Sheet 5 ("Operação Intermunicipal") of the declaration form: one line per service type and
// municipality with the counterpart's CPF/CNPJ and the totals of entries and exits, the
// declaration's lines in LstSubst, stored as rows of PELK_SERVICOS through PELK_Servicos. The
// municipality is stored as five digits ("00010") and found by its numeric value.
#include "FichaDocumento.h"
#include "PELK_Servicos.h"

class QComboBox;

namespace pelk::documentos {

class FichaServicos : public FichaDocumento {
    Q_OBJECT
public:
    FichaServicos(formulario::Dec0003 &form, QWidget *pagina);

    // The sheet's record object (objServico).
    const PELK_Servicos &registro() const { return m_obj; }

protected:
    Resultado validar() override;
    bool preencherRegistro() override;
    bool existe() override;
    Efeito gravar(bool incluir) override;
    // The intermunicipal lines take no part in the assessment.
    bool afetaApuracao() const override { return false; }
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
    // cmbServico_LostFocus: the CPF/CNPJ box (and its caption) is open for type 4 only.
    void aplicarServico();

    QComboBox *m_servico = nullptr;   // the service type, kept as montar makes it
    PELK_Servicos m_obj;
};

// A municipality code in the stored form "00000" (more digits are kept); "" when the text holds
// no digit.
QString municipioCincoDigitos(const QString &codigo);

// Carrega_List_Servicos: the declaration's lines with their municipalities' names from one query,
// each row with its stored key.
bool Carrega_List_Servicos(formulario::Dec0003 &form);

// The sheet, its save Confirmar_Tab_06 and its list loader.
void registrarFichaServicos(formulario::ProcedimentosDocumentos &procedimentos);

}  // namespace pelk::documentos
