-- What operators may do with the rows the weighing tickets read (980_grants.sql
-- tells how). The tickets only read: the animals slaughtered under sanitary
-- rules are recorded by the slaughter floor, not by these forms, so operators
-- keep the read right every table has and get no write.
SET ROLE xarvo;
SET search_path = xarvo, public;

REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON xarvo_pec.abate_sanitario FROM xarvo_user;
GRANT SELECT ON xarvo_pec.abate_sanitario TO xarvo_user;
