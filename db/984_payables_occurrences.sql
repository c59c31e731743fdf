-- Operators add occurrences to titles and delete them (the trigger of
-- 350_payables_occurrences.sql checks who may delete and in which order);
-- they never change a stored occurrence.
SET ROLE xarvo;
SET search_path = xarvo, public;

GRANT INSERT, DELETE ON xarvo_fin.historico_ocorrencia TO xarvo_user;
