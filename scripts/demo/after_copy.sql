-- After the copy: fill the new columns.
UPDATE KINDS SET SORTNO = KINDID * 10;
UPDATE GOODS SET QTY = 1 WHERE PRICE > 100; /* дорогие товары */
EXECUTE PROCEDURE NEW_PRICE (10, 130.00);
