"""The source database of the generation tests: two tables, kinds of goods and the goods
that refer to them by KINDID, and the rows a run copies."""

TABLES = """
create table KINDS (KINDID integer not null primary key, NAME varchar(20));
create table GOODS (ID integer not null primary key, NAME varchar(20), KINDID integer);
"""
ROWS = """
insert into KINDS values (1, 'Tea');
insert into KINDS values (2, 'Coffee');
insert into GOODS values (1, 'Green', 1);
insert into GOODS values (2, 'Black', 1);
insert into GOODS values (3, 'Arabica', 2);
commit;
"""
