-- Demo rows of the order document and the forecast: each company's mail
-- server (a server on the workstation) and buyers' address, the producers'
-- addresses, the acceptance terms, the reasons for a changed unit price and
-- a closed forecast on a day whose orders are all settled.
SET ROLE xarvo;
SET search_path = xarvo, public;

UPDATE xarvo_fis.empresa
   SET smtp = 'localhost', porta = 25, possui_conexao_segura_ssl = 0, utiliza_autenticacao_servidor = 0,
       e_mail_comprador = CASE codigo_empresa WHEN 1 THEN 'compras@valedoboi.com.br' ELSE 'compras@serraazul.com.br' END,
       endereco = CASE codigo_empresa WHEN 1 THEN 'Rodovia BR-163, km 470' ELSE 'Avenida das Torres, 1500' END,
       telefone = CASE codigo_empresa WHEN 1 THEN '(67) 3325-1000' ELSE '(65) 3644-2000' END,
       inscricao_estadual = CASE codigo_empresa WHEN 1 THEN '28.345.678-9' ELSE '13.222.555-0' END;

UPDATE xarvo_ven.entidade e
   SET email = lower(translate(split_part(e.nome, ' ', 1), 'áéíóúâêôãõçÁÉÍÓÚÂÊÔÃÕÇ', 'aeiouaeoaocAEIOUAEOAOC'))
               || '.' || e.codigo_entidade || '@produtor.com.br'
 WHERE EXISTS (SELECT 1 FROM xarvo_pec.pecuarista p WHERE p.id_entidade = e.id_entidade);

UPDATE xarvo_pec.parametro_ordem_compra_gado
   SET termo_de_aceite = 'O produtor declara que os animais desta ordem de compra estão livres de qualquer ônus, '
                         'com documentação sanitária em dia, e aceita as condições de preço, prazo e pagamento acima.';

INSERT INTO xarvo_pec.motivo_reclassificacao (id_motivo_reclassificacao, descricao) VALUES
 (1, 'Acabamento de carcaça acima do negociado'),
 (2, 'Erro de digitação do preço'),
 (3, 'Acordo comercial com o produtor'),
 (4, 'Reclassificação por idade')
ON CONFLICT DO NOTHING;

-- Four days ago every order of the first line was received, approved or
-- cancelled: that day's forecast is closed.
INSERT INTO xarvo_pec.escala_previsao (id_linha_producao, data_abate, situacao)
SELECT 1, current_date - 4, 'F'
 WHERE NOT EXISTS (SELECT 1 FROM xarvo_pec.ordem_compra_gado
                    WHERE id_linha_producao = 1 AND data_abate::date = current_date - 4
                      AND situacao NOT IN ('AP', 'FE', 'RE', 'CA'))
ON CONFLICT (id_linha_producao, data_abate) DO UPDATE SET situacao = 'F';
