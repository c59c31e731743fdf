-- What operators write of settlements and the outbox (440_settlements.sql):
-- the payment lines of a settlement, and queued e-mails with their
-- attachments, which they add and never change.
SET ROLE xarvo;
SET search_path = xarvo, public;

GRANT INSERT, UPDATE, DELETE ON xarvo_pec.acerto_forma_pagamento TO xarvo_user;
GRANT INSERT ON xarvo.notificacao TO xarvo_user;
GRANT INSERT ON xarvo.notificacao_anexo TO xarvo_user;
