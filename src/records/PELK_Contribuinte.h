/*
 * Keeps one taxpayer's registration data in memory as plain fields with getters and setters, and
 * declares the four operations that move them to and from one table row. Buscar fills the fields
 * from the row it finds, while Incluir_Dados and Alterar_Dados write whatever the fields hold at
 * the time of the call, so the object is set or loaded first.
 */
#pragma once
// The taxpayer register: one row of PELK_CONTRIBUINTE per state registration (IE).
#include <QString>

class PELK_Contribuinte {
public:
    QString CNAE() const { return m_CNAE; }
    void setCNAE(const QString &v) { m_CNAE = v; }
    // The write paths store this flag, like UsuarioECF and Prest_Serv, as "1" for true and "2" for
    // false.
    bool FecopEspecial() const { return m_FecopEspecial; }
    void setFecopEspecial(bool v) { m_FecopEspecial = v; }
    qint16 Usuario_KOMR() const { return m_Usuario_KOMR; }
    void setUsuario_KOMR(qint16 v) { m_Usuario_KOMR = v; }
    // Incluir_Dados writes it without removing a mask; Alterar_Dados never writes it and selects
    // the row by its argument instead.
    QString InscEstadual() const { return m_InscEstadual; }
    void setInscEstadual(const QString &v) { m_InscEstadual = v; }
    // Trimmed on write, like DDD_Fone and CNAE; the other text fields go as held.
    QString NumFax() const { return m_NumFax; }
    void setNumFax(const QString &v) { m_NumFax = v; }
    QString NumFone() const { return m_NumFone; }
    void setNumFone(const QString &v) { m_NumFone = v; }
    bool UsuarioECF() const { return m_UsuarioECF; }
    void setUsuarioECF(bool v) { m_UsuarioECF = v; }
    bool Prest_Serv() const { return m_Prest_Serv; }
    void setPrest_Serv(bool v) { m_Prest_Serv = v; }
    qint16 Tipo_Contrib() const { return m_Tipo_Contrib; }
    void setTipo_Contrib(qint16 v) { m_Tipo_Contrib = v; }
    QString Email() const { return m_Email; }
    void setEmail(const QString &v) { m_Email = v; }
    QString DDD_Fone() const { return m_DDD_Fone; }
    void setDDD_Fone(const QString &v) { m_DDD_Fone = v; }
    QString nome() const { return m_nome; }
    void setNome(const QString &v) { m_nome = v; }
    QString Cnpj() const { return m_Cnpj; }
    void setCnpj(const QString &v) { m_Cnpj = v; }
    QString DDD_Fax() const { return m_DDD_Fax; }
    void setDDD_Fax(const QString &v) { m_DDD_Fax = v; }

    // True when a row with the IE's digits exists; unless TipoBusca is 1 it loads the row.
    bool Buscar(const QString &Codigo, qint16 TipoBusca = 0);
    bool Incluir_Dados();
    // The IE arguments may carry the display mask: only their digits count.
    bool Excluir_Dados(const QString &m_InscEstadual);
    bool Alterar_Dados(const QString &m_InscEstadual);

private:
    QString m_CNAE;
    bool m_FecopEspecial = false;
    qint16 m_Usuario_KOMR = 0;
    QString m_InscEstadual;
    QString m_NumFax;
    QString m_NumFone;
    bool m_UsuarioECF = false;
    bool m_Prest_Serv = false;
    qint16 m_Tipo_Contrib = 0;
    QString m_Email;
    QString m_DDD_Fone;
    QString m_nome;
    QString m_Cnpj;
    QString m_DDD_Fax;
};
