-- Occurrences of a payable title. A kind with atualiza_titulo = 1 changes
-- the title field its campo_modificacao names when the occurrence is stored
-- ("U" the number, "R" the bank's number, "A" the rebate, "V" the due date)
-- and gives the field back when the occurrence is deleted; such occurrences
-- are deleted newest first, so each one gives back what was there before it.
SET ROLE xarvo;
SET search_path = xarvo, public;

ALTER TABLE xarvo_fin.historico_ocorrencia
    ADD COLUMN IF NOT EXISTS data_criacao   timestamp(6) NOT NULL DEFAULT clock_timestamp(),
    -- The value of the changed title field before this occurrence.
    ADD COLUMN IF NOT EXISTS valor_anterior varchar(100);
ALTER TABLE xarvo_fin.historico_ocorrencia ALTER COLUMN complemento TYPE varchar(250);

-- Occurrences created by the logistics occurrence screen.
CREATE TABLE IF NOT EXISTS xarvo_fin.ocorrencia_logistica (
    id_ocorrencia_logistica integer PRIMARY KEY,
    id_historico_ocorrencia integer NOT NULL REFERENCES xarvo_fin.historico_ocorrencia
);
CREATE INDEX IF NOT EXISTS ocorrencia_logistica_historico ON xarvo_fin.ocorrencia_logistica (id_historico_ocorrencia);

-- Whether an employee may delete occurrences (0: no).
ALTER TABLE xarvo_rh.funcionario ADD COLUMN IF NOT EXISTS permite_excluir_ocorrencia integer NOT NULL DEFAULT 0;

-- The occurrence kind whose presence marks an advance as compensated.
ALTER TABLE xarvo_fin.parametros ADD COLUMN IF NOT EXISTS ocorrencia_adiantamento integer;

-- An amount typed in Brazilian form ("1.234,56") or plain ("1234.56").
CREATE OR REPLACE FUNCTION xarvo_fin.ocorrencia_valor(p_texto text) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    v text := btrim(coalesce(p_texto, ''));
BEGIN
    IF v ~ '^-?[0-9]{1,3}(\.[0-9]{3})*(,[0-9]{1,2})?$' OR v ~ '^-?[0-9]+(,[0-9]{1,2})?$' THEN
        RETURN replace(replace(v, '.', ''), ',', '.')::numeric;
    ELSIF v ~ '^-?[0-9]+(\.[0-9]{1,2})?$' THEN
        RETURN v::numeric;
    END IF;
    RAISE EXCEPTION 'Complemento "%" não é um valor válido!', p_texto USING ERRCODE = 'P0001';
END
$$;

-- A date typed as its eight digits ddmmyyyy (or dd/mm/yyyy).
CREATE OR REPLACE FUNCTION xarvo_fin.ocorrencia_data(p_texto text) RETURNS timestamp(0)
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    v text := regexp_replace(coalesce(p_texto, ''), '[^0-9]', '', 'g');
    d date;
BEGIN
    IF length(v) = 8 THEN
        BEGIN
            d := to_date(v, 'DDMMYYYY');
            IF to_char(d, 'DDMMYYYY') = v THEN
                RETURN d;
            END IF;
        EXCEPTION WHEN OTHERS THEN
            NULL;
        END;
    END IF;
    RAISE EXCEPTION 'Complemento "%" não é uma data válida!', p_texto USING ERRCODE = 'P0001';
END
$$;

-- The sum of a title's rebate occurrences, but one.
CREATE OR REPLACE FUNCTION xarvo_fin.abatimento_ocorrencias(p_titulo integer, p_exceto integer) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT coalesce(sum(xarvo_fin.ocorrencia_valor(h.complemento)), 0)
      FROM xarvo_fin.historico_ocorrencia h
      JOIN xarvo_fin.ocorrencia_pagar o ON o.id_ocorrencia_pagar = h.id_ocorrencia_pagar
     WHERE h.sequencial_titulo_pagar = p_titulo
       AND o.tipo_complemento = 'N' AND o.campo_modificacao = 'A' AND o.tipo_modificacao = 'A' AND o.atualiza_titulo = 1
       AND h.id_historico_ocorrencia IS DISTINCT FROM p_exceto
$$;

-- Stores or gives back the title field an occurrence kind changes. Runs with
-- the caller's rights: the caller changes the title as the occurrence asks.
CREATE OR REPLACE FUNCTION xarvo_fin.historico_ocorrencia_titulo() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    k xarvo_fin.ocorrencia_pagar%ROWTYPE;
    r xarvo_fin.historico_ocorrencia%ROWTYPE;
    anterior text;
    operador boolean;
    soma boolean;
BEGIN
    IF TG_OP = 'INSERT' THEN
        r := NEW;
        NEW.usuario := xarvo.usuario();
        NEW.data_criacao := clock_timestamp();
    ELSE
        r := OLD;
    END IF;
    SELECT * INTO k FROM xarvo_fin.ocorrencia_pagar WHERE id_ocorrencia_pagar = r.id_ocorrencia_pagar;
    -- The owner's maintenance (members of xarvo) is no operator's deletion.
    operador := NOT pg_has_role(session_user, 'xarvo', 'MEMBER');
    IF TG_OP = 'DELETE' AND operador THEN
        IF coalesce((SELECT f.permite_excluir_ocorrencia FROM xarvo_rh.funcionario f
                      WHERE f.username = xarvo.usuario() LIMIT 1), 0) = 0 THEN
            RAISE EXCEPTION 'Usuário não possui permissão para excluir a Ocorrência !' USING ERRCODE = 'P0001';
        END IF;
    END IF;
    IF coalesce(k.atualiza_titulo, 0) <> 1 OR k.campo_modificacao IS NULL
       OR k.campo_modificacao NOT IN ('U', 'R', 'A', 'V') THEN
        RETURN CASE WHEN TG_OP = 'INSERT' THEN NEW ELSE OLD END;
    END IF;
    -- A rebate kind of type "A" adds up: the title's rebate is the sum of its
    -- rebate occurrences (as the title's save computes it).
    soma := k.campo_modificacao = 'A' AND k.tipo_modificacao = 'A' AND k.tipo_complemento = 'N';
    -- One change of a title at a time.
    PERFORM 1 FROM xarvo_fin.titulo_pagar WHERE sequencial_titulo_pagar = r.sequencial_titulo_pagar FOR UPDATE;
    IF TG_OP = 'INSERT' THEN
        SELECT CASE k.campo_modificacao
                 WHEN 'U' THEN t.numero_titulo
                 WHEN 'R' THEN t.numero_titulo_banco
                 WHEN 'A' THEN t.abatimento::text
                 WHEN 'V' THEN to_char(t.data_vencimento, 'YYYY-MM-DD') END
          INTO anterior
          FROM xarvo_fin.titulo_pagar t WHERE t.sequencial_titulo_pagar = r.sequencial_titulo_pagar;
        NEW.valor_anterior := anterior;
        UPDATE xarvo_fin.titulo_pagar t SET
               numero_titulo = CASE WHEN k.campo_modificacao = 'U' THEN btrim(NEW.complemento) ELSE t.numero_titulo END,
               numero_titulo_banco = CASE WHEN k.campo_modificacao = 'R' THEN btrim(NEW.complemento)
                                          ELSE t.numero_titulo_banco END,
               abatimento = CASE WHEN soma THEN xarvo_fin.ocorrencia_valor(NEW.complemento)
                                                 + xarvo_fin.abatimento_ocorrencias(NEW.sequencial_titulo_pagar, NULL)
                                 WHEN k.campo_modificacao = 'A' THEN xarvo_fin.ocorrencia_valor(NEW.complemento)
                                 ELSE t.abatimento END,
               data_vencimento = CASE WHEN k.campo_modificacao = 'V' THEN xarvo_fin.ocorrencia_data(NEW.complemento)
                                      ELSE t.data_vencimento END
         WHERE t.sequencial_titulo_pagar = NEW.sequencial_titulo_pagar;
        RETURN NEW;
    END IF;
    -- Deleting: only the newest title-changing occurrence of the title.
    IF operador AND EXISTS (SELECT 1 FROM xarvo_fin.historico_ocorrencia h
                 JOIN xarvo_fin.ocorrencia_pagar o ON o.id_ocorrencia_pagar = h.id_ocorrencia_pagar
                WHERE h.sequencial_titulo_pagar = OLD.sequencial_titulo_pagar
                  AND o.atualiza_titulo = 1
                  AND (h.data_criacao, h.id_historico_ocorrencia) > (OLD.data_criacao, OLD.id_historico_ocorrencia)) THEN
        RAISE EXCEPTION 'Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do titulo devem ser excluídas de acordo com a ordem de criação das mesmas, a última criada deverá ser a primeira a ser excluída.'
            USING ERRCODE = 'P0001';
    END IF;
    UPDATE xarvo_fin.titulo_pagar t SET
           numero_titulo = CASE WHEN k.campo_modificacao = 'U' THEN OLD.valor_anterior ELSE t.numero_titulo END,
           numero_titulo_banco = CASE WHEN k.campo_modificacao = 'R' THEN OLD.valor_anterior ELSE t.numero_titulo_banco END,
           abatimento = CASE WHEN soma THEN xarvo_fin.abatimento_ocorrencias(OLD.sequencial_titulo_pagar,
                                                                             OLD.id_historico_ocorrencia)
                             WHEN k.campo_modificacao = 'A' THEN CAST(OLD.valor_anterior AS numeric)
                             ELSE t.abatimento END,
           data_vencimento = CASE WHEN k.campo_modificacao = 'V' THEN CAST(OLD.valor_anterior AS timestamp(0))
                                  ELSE t.data_vencimento END
     WHERE t.sequencial_titulo_pagar = OLD.sequencial_titulo_pagar;
    RETURN OLD;
END
$$;

DROP TRIGGER IF EXISTS historico_ocorrencia_titulo ON xarvo_fin.historico_ocorrencia;
CREATE TRIGGER historico_ocorrencia_titulo
    BEFORE INSERT OR DELETE ON xarvo_fin.historico_ocorrencia
    FOR EACH ROW EXECUTE FUNCTION xarvo_fin.historico_ocorrencia_titulo();
