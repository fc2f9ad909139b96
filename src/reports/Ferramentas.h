#pragma once
// The preview's toolbar as the report sees it: the standard tools at positions 0 to 20 (the gaps
// are separators) and the report's own tools after them. The report relabels, hides and adds
// tools, usually in its initialisation, before any preview exists; an open preview follows.
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace pelk::relatorios {

class BarraFerramentas;

class Ferramenta {
public:
    // What a standard tool does; the report's own tools do nothing of their own.
    enum class Acao {
        Nenhuma,
        Sumario,
        Imprimir,
        Copiar,
        Localizar,
        UmaPagina,
        VariasPaginas,
        Ampliar,
        Diminuir,
        EscolhaZoom,
        Anterior,
        Proxima,
        IndicadorPagina,
        Voltar,
        Avancar
    };

    Ferramenta(BarraFerramentas *barra, Acao acao, QString legenda, QString dica, bool separador);

    // The tool's position in the toolbar (its number).
    int id() const;
    Acao acao() const { return m_acao; }
    const QString &legenda() const { return m_legenda; }
    const QString &dica() const { return m_dica; }
    bool visivel() const { return m_visivel; }
    bool separador() const { return m_separador; }

    void definirLegenda(const QString &legenda);
    void definirDica(const QString &dica);
    void definirVisivel(bool visivel);

private:
    BarraFerramentas *m_barra;
    Acao m_acao;
    QString m_legenda;
    QString m_dica;
    bool m_visivel = true;
    bool m_separador = false;
};

class BarraFerramentas : public QObject {
    Q_OBJECT
public:
    // Positions of the standard tools.
    enum Padrao {
        Sumario = 0,
        Imprimir = 2,
        Copiar = 4,
        Localizar = 6,
        UmaPagina = 8,
        VariasPaginas = 9,
        Ampliar = 11,
        Diminuir = 12,
        EscolhaZoom = 13,
        Anterior = 15,
        Proxima = 16,
        IndicadorPagina = 17,
        Voltar = 19,
        Avancar = 20
    };
    static constexpr int QuantidadePadrao = 21;

    BarraFerramentas();
    ~BarraFerramentas() override;

    int quantidade() const { return int(m_ferramentas.size()); }
    // nullptr outside 0..quantidade()-1.
    Ferramenta *ferramenta(int id) const;
    int indice(const Ferramenta *f) const;

    // A tool of the report's own, at the end (a separator when asked).
    Ferramenta &adicionar(const QString &legenda, bool separador = false);
    // The same at a position; the tools from there on move one number up.
    Ferramenta &inserir(int posicao, const QString &legenda, bool separador = false);

signals:
    void alterada();

private:
    friend class Ferramenta;
    std::vector<std::unique_ptr<Ferramenta>> m_ferramentas;
};

}  // namespace pelk::relatorios
