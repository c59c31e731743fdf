-- Demo of the contract and enrolment searches: contract dates and values,
-- the default supplier of the cattle-purchase kind, and enrolments of the
-- academic course of company 1.
SET ROLE xarvo;
SET search_path = xarvo, public;

UPDATE xarvo_fin.contrato SET codigo_empresa = 1, data_emissao = current_date - 90, data_vencimento = current_date + 275,
       valor = CASE id_contrato WHEN 1 THEN 120000.00 WHEN 2 THEN 18000.00 ELSE 500000.00 END;
UPDATE xarvo_fin.tipo_contrato SET codigo_fornecedor_tit = 105 WHERE tipo = 'CG';

INSERT INTO xarvo_acad.curso (id_curso, codigo_empresa, descricao) VALUES (1, 1, 'Técnico em Agropecuária');
INSERT INTO xarvo_acad.serie (id_serie, id_curso, descricao) VALUES (1, 1, '1º ano');
INSERT INTO xarvo_acad.pessoa (id_pessoa, nome) VALUES (1, 'Ana Beatriz Moraes'), (2, 'Lucas Ferreira Campos');
INSERT INTO xarvo_acad.matricula (numero_matricula, id_serie, nome_aluno, ano, id_pessoa, situacao) VALUES
 (20250101, 1, 'Ana Beatriz Moraes', 2025, 1, 'Ativa'), (20250102, 1, 'Lucas Ferreira Campos', 2025, 2, 'Trancada');
