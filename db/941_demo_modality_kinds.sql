-- The demo banks' default bar-code types, the kinds of the newer-layout
-- banks that the demo lists left out, and social-security payment codes.
SET ROLE xarvo;
SET search_path = xarvo, public;

UPDATE xarvo_fin.tipo_codbar SET codigo_barra_padrao = 1;

INSERT INTO xarvo_fin.opcao_modalidade_pagto (lista, codigo_banco, codigo, descricao, tipo)
SELECT 'MODALIDADE', b, c, d, t
  FROM (VALUES (41, '10', 'OP À DISPOSIÇÃO', 'CC'), (41, '20', 'PAGAMENTO COM AUTENTICAÇÃO', 'TT'),
               (637, '04', 'CARTÃO SALÁRIO', 'CC'), (637, '44', 'TED CONTA INVESTIMENTO', 'CC'),
               (637, '50', 'DÉBITO EM CONTA CORRENTE', 'CC'), (637, '70', 'EXTRATO PARA GESTÃO DE CAIXA', 'CC'),
               (637, '19', 'IPTU', 'TR'), (637, '21', 'DARJ', 'TR'), (637, '22', 'GARE-SP ICMS', 'TR'),
               (637, '23', 'GARE-SP DR', 'TR'), (637, '24', 'GARE-SP ITCMD', 'TR'), (637, '25', 'IPVA', 'TR'),
               (637, '26', 'LICENCIAMENTO', 'TR'), (637, '27', 'DPVAT', 'TR')) k(b, c, d, t)
ON CONFLICT DO NOTHING;

INSERT INTO xarvo_rh.parametro_pagamento_inss (id_parametro_pagamento_inss, codigo_pagamento, descricao)
VALUES (9001, 2100, 'Empresas em Geral CNPJ'), (9002, 1007, 'Contribuinte Individual - Recolhimento Mensal - NIT/PIS/PASEP')
ON CONFLICT DO NOTHING;

-- The Safra demo modality pays by the bank's own kind code.
UPDATE xarvo_fin.titulo_pagar_modalidade SET modalidade_pagamento = 'CC', descricao_modalidade = 'CRÉDITO EM CONTA'
 WHERE id_titulo_pagar_modalidade = 22;
UPDATE xarvo_fin.titulo_pagar_modalidade SET modalidade_pagamento = '071', descricao_modalidade = 'DOC COMPE'
 WHERE id_titulo_pagar_modalidade = 16;
