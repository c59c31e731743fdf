-- Demo occurrences: the buyer and the approver may delete occurrences, the
-- due-date extension moves the due date, and a few occurrences on the
-- approved contract title, one of them entered by the logistics screen.
SET ROLE xarvo;
SET search_path = xarvo, public;

UPDATE xarvo_rh.funcionario SET permite_excluir_ocorrencia = 1 WHERE usuario IN ('COMPRADOR', 'APROVADOR');
UPDATE xarvo_fin.ocorrencia_pagar SET campo_modificacao = 'V', atualiza_titulo = 1 WHERE id_ocorrencia_pagar = 4;
INSERT INTO xarvo_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento, tipo_complemento, campo_modificacao,
                                        tipo_modificacao, atualiza_titulo) VALUES
 (6, 'Protesto sustado', 1, 'C', 'G', NULL, 0),
 (7, 'Compensação de adiantamento', 0, 'V', NULL, NULL, 0);
UPDATE xarvo_fin.parametros SET ocorrencia_adiantamento = 7;

-- Stored as they were entered (the trigger would stamp the loading user and time).
ALTER TABLE xarvo_fin.historico_ocorrencia DISABLE TRIGGER historico_ocorrencia_titulo;
INSERT INTO xarvo_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar, data,
                                            complemento, observacao, usuario, data_criacao) VALUES
 (901, 4003, 5, current_date - 15, '.', 'Fornecedor pediu para confirmar a conta antes do pagamento.', 'APROVADOR',
  current_date - 15 + time '09:30'),
 (902, 4003, 6, current_date - 12, '.', NULL, 'APROVADOR', current_date - 12 + time '10:00'),
 (903, 4003, 5, current_date - 2, '.', 'Carga conferida na portaria.', 'COMPRADOR', current_date - 2 + time '16:20');
ALTER TABLE xarvo_fin.historico_ocorrencia ENABLE TRIGGER historico_ocorrencia_titulo;
INSERT INTO xarvo_fin.ocorrencia_logistica (id_ocorrencia_logistica, id_historico_ocorrencia) VALUES (77, 903);
SELECT setval('xarvo_fin.sq_historico_ocorrencia', 1000);
