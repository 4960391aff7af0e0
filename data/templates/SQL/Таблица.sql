-- Table script: a table of the site's pages with its key and an index,
-- and its first row.
CREATE TABLE pages (
    id      INTEGER      NOT NULL,
    title   VARCHAR(200) NOT NULL,
    address VARCHAR(255) NOT NULL,
    changed DATE,
    PRIMARY KEY (id)
);

CREATE INDEX pages_address ON pages (address);

INSERT INTO pages (id, title, address, changed)
VALUES (1, 'Home page', 'index.html', NULL);
